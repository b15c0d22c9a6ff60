#pragma once
// A track that grows while its log is read in pieces (a followed log, a receiver, gpsd): it keeps
// the fixes and not the log, and writes on request the whole document of the fixes so far, as a
// run over the log up to there writes it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "convert/runs/ConvertLog.h"
#include "convert/track/FixTexts.h"
#include "convert/track/Fixes.h"
#include "convert/track/SimplifyTrack.h"

namespace convert {

class LiveTrack final : private SentenceSink {
public:
    // `run.counts` gathers what the reading finds, for every document written.
    explicit LiveTrack(const RunContext& run);

    // Reads `size` bytes of whole lines at `lines`, which kLogPadding NULs follow.
    void Read(const char* lines, DWORD size);
    // The fixes so far; for the KML 2.0 document, the sentences, one point each.
    std::size_t FixCount() const;
    // The time of day, in milliseconds, of the last fix that has one.
    std::optional<std::uint32_t> LastTime() const { return m_lastTime; }

    // Writes the whole document to `hOutputFile`: 0, or -1 after a failure reported to the run's
    // errors, or kCutShort when the stop check said so (the document is then no whole one).
    // `counts` gets the reading's counts and the shaping's.
    static constexpr int kCutShort = 1;
    int Write(HANDLE hOutputFile, RunCounts& counts);
    // Asked during a write's long steps (the simplification, the writing of many fragments);
    // true cuts the write short.
    void SetStopCheck(StopCheck stop) { m_stop = std::move(stop); }

private:
    void Begin(const char*, std::size_t) override {}
    void Add(const Sentence& sentence) override;
    void FixLost(const char*) override { m_reader.LoseFix(); }
    void End() override {}
    bool Failed() const override { return false; }
    // Whether the document is one of fixes (KML 2.2, KMZ, GPX, GeoJSON), not of sentences
    // (KML 2.0).
    bool OfFixes() const { return m_run.document.Kind().fromFixes; }

    // Dates, keeps and splits the fixes in place, as far as what is to come cannot undo it:
    // whether the path is timed, and the path, the fixes or `copy` (the fixes a simplification
    // keeps, or a path that cannot be shaped in place).
    std::pair<bool, const std::vector<Fix>*> ShapeFixes(RunCounts& counts, std::vector<Fix>& copy);

    const RunContext& m_run;
    PackedTexts m_texts;
    FixReader m_reader;
    // The KML 2.0 document's points, each for the sentences in a row at its position.
    std::vector<Fix> m_points;
    std::size_t m_sentences = 0;
    std::optional<std::uint32_t> m_lastTime;
    // The shaping so far: the last fix dated (kept or not), the fixes whose days are settled,
    // and the counts of the fixes left out for good (its kLeftOutFixes).
    std::optional<Fix> m_lastDated;
    std::size_t m_dated = 0;
    RunCounts m_leftOut;
    // The open last fix, while a document that leaves it out is written; and whether its day is
    // this document's guess alone, which a date that comes after it (a ZDA) may yet settle, as
    // it does in the whole log.
    std::optional<Fix> m_heldBack;
    bool m_openDayGuessed = false;
    // The open fix back in the list after a document, without the day guessed for it.
    void PutBackOpenFix();
    DWORD m_linesBefore = 0;  // of the pieces read so far
    StopCheck m_stop;
};

}  // namespace convert
