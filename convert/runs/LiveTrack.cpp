#include "convert/runs/LiveTrack.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "convert/documents/DocumentOutput.h"
#include "convert/documents/Kml20Document.h"
#include "convert/documents/MakeDocument.h"
#include "convert/read/NmeaTime.h"
#include "convert/read/NmeaToDegrees.h"
#include "convert/read/ReadPositions.h"
#include "convert/track/DateFilterAndSplit.h"
#include "convert/track/ShapePath.h"
#include "convert/track/SimplifyTrack.h"
#include "platform/mfc/CMemoryException.h"

namespace convert {

namespace {

// The fixes of a long follow, reserved as address space only once they are many, so that the
// list is never copied (and never held twice) as it grows further: 64 Mi fixes, 2 GiB, where
// there is room for it and memory is given as it is touched. Up to then (2 MiB) it grows as
// lists do. Windows commits what it reserves: there the list grows on.
constexpr std::size_t kReserveFrom = std::size_t{1} << 16;
#if defined(_WIN32)
constexpr std::size_t kReservedFixes = 0;
#else
constexpr std::size_t kReservedFixes = sizeof(void*) == 8 ? std::size_t{1} << 26 : 0;
#endif

// Before a fix is added to `fixes`.
void MakeRoom(std::vector<Fix>& fixes) {
    if (fixes.size() == fixes.capacity() && fixes.size() >= kReserveFrom &&
        fixes.size() < kReservedFixes) {
        try {
            fixes.reserve(kReservedFixes);
        } catch (const std::bad_alloc&) {
            // Without the address space for it, the list grows as it goes.
        }
    }
}

void Append(std::vector<Fix>& fixes, const Fix& fix) {
    try {
        fixes.push_back(fix);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

// The first line of each kind of skipped sentence that a piece found, counted from the log's
// start: the piece's own line number after the lines before it.
void NumberFirstLines(RunCounts& counts, FixReader& reader, const char* lines, DWORD size,
                      DWORD linesBefore) {
    for (SkipCount* skips :
         {&counts.checksumSkips, &counts.fixSkips, &reader.Outside(), &reader.Refused()}) {
        if (skips->first != nullptr) {
            skips->firstLine =
                linesBefore +
                LineNumberAt(lines, size, static_cast<std::size_t>(skips->first - lines));
            skips->first = nullptr;
        }
    }
}

DWORD LineEnds(const char* lines, DWORD size) {
    const auto newlines = std::count(lines, lines + size, '\n');
    return static_cast<DWORD>(newlines != 0 ? newlines : std::count(lines, lines + size, '\r'));
}

std::vector<Fix> CopyOf(const std::vector<Fix>& fixes) {
    try {
        return fixes;
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

}  // namespace

LiveTrack::LiveTrack(const RunContext& run)
    : m_run(run), m_reader(run.document.notBefore, m_texts) {
    run.counts = {};
}

void LiveTrack::Read(const char* lines, DWORD size) {
    ReadPositions(lines, size, m_run.Reading(), *this);
    NumberFirstLines(m_run.counts, m_reader, lines, size, m_linesBefore);
    m_linesBefore += LineEnds(lines, size);
}

void LiveTrack::Add(const Sentence& sentence) {
    const std::optional<std::uint32_t> time =
        sentence.kind->timeField >= 0 ? ReadTimeOfDay(sentence.Text(sentence.kind->timeField))
                                      : std::nullopt;
    if (time) {
        m_lastTime = time;
    }
    if (OfFixes()) {
        MakeRoom(m_reader.Fixes());
        m_reader.Add(sentence);
        return;
    }
    ++m_sentences;
    Fix point;
    point.longitude = NmeaToDegrees(sentence.longitude);
    point.latitude = NmeaToDegrees(sentence.latitude);
    // An epoch's GGA and RMC share a position: one point holds both heights while they fit it.
    if (!m_points.empty()) {
        Fix& last = m_points.back();
        char unpacked[16];
        const std::string_view heights = m_texts.ReadJoined(last, unpacked);
        if (last.longitude == point.longitude && last.latitude == point.latitude &&
            PackedTexts::FitsInPlace(heights)) {
            std::string joined(heights);
            joined.append(",").append(sentence.height);
            if (PackedTexts::FitsInPlace(joined)) {
                m_texts.PackJoined(last, joined);
                return;
            }
        }
    }
    m_texts.PackJoined(point, sentence.height);
    MakeRoom(m_points);
    Append(m_points, point);
}

std::size_t LiveTrack::FixCount() const {
    return OfFixes() ? m_reader.Fixes().size() : m_sentences;
}

int LiveTrack::Write(HANDLE hOutputFile, RunCounts& counts) {
    const DocumentChoice& choice = m_run.document;
    counts = m_run.counts;
    if (OfFixes()) {
        m_reader.DateFromLastEpoch();
        CountReader(m_reader, counts);
    }
    const RunContext run{m_run.errors,    m_run.fields, m_run.choice,   counts,
                         m_run.inputFile, m_run.view,   m_run.progress, choice};
    DocumentOutput output(m_run.errors, hOutputFile, choice.Kind(), choice.discard);
    DocumentWriter& writer = output.Writer();
    if (m_stop) {
        writer.StopWhen(&m_stop);
    }
    if (!OfFixes()) {
        WriteKml20Points(writer, hOutputFile, m_run.inputFile, m_run.view, m_points, m_texts);
    } else {
        std::vector<Fix> copy;
        bool timed = false;
        const std::vector<Fix>* path = &copy;
        counts.logHasDate = m_reader.LogHasDate();
        if (choice.date) {
            // A log's first date given, which a date of the log's own may yet overrule: the
            // whole path is shaped afresh, on a copy.
            copy = CopyOf(m_reader.Fixes());
            timed = ShapePath(copy, choice, nullptr, counts, m_texts, nullptr, m_stop);
        } else {
            std::tie(timed, path) = ShapeFixes(counts, copy);
        }
        if (m_stop && m_stop()) {
            PutBackOpenFix();
            return kCutShort;
        }
        const std::unique_ptr<FixDocument> document =
            MakeFixDocument(choice.kind, writer, hOutputFile, run.Writing());
        document->Begin(nullptr, 0);
        document->WriteShaped(*path, timed, m_texts);
        PutBackOpenFix();
    }
    output.Finish();
    if (writer.CutShort()) {
        return kCutShort;
    }
    return writer.Failed() ? -1 : 0;
}

void LiveTrack::PutBackOpenFix() {
    if (m_heldBack) {
        Append(m_reader.Fixes(), *m_heldBack);
        m_heldBack.reset();
    }
    if (m_openDayGuessed && !m_reader.Fixes().empty()) {
        m_reader.Fixes().back().day = Fix::kNoDay;
    }
    m_openDayGuessed = false;
}

std::pair<bool, const std::vector<Fix>*> LiveTrack::ShapeFixes(RunCounts& counts,
                                                               std::vector<Fix>& copy) {
    const DocumentChoice& choice = m_run.document;
    const ShapeChoice& shape = choice.shape;
    std::vector<Fix>& fixes = m_reader.Fixes();
    const RunCounts reading = counts;
    // The last fix is open while sentences of its time may still come (a GGA moves it, an RMC
    // dates it): the fixes before it are shaped for good, and it for this document only.
    std::optional<Fix> open;
    if (m_reader.EpochOpen() && !fixes.empty()) {
        open = fixes.back();
        fixes.pop_back();
    }
    // Once a fix has a timestamp, the days of the fixes before it are settled: those that came
    // since are dated from the last fix dated, which the track may have left out.
    const std::span<Fix> since = std::span<Fix>(fixes).subspan(m_lastDated ? m_dated : 0);
    DateFixes(since, counts.logHasDate, std::nullopt, m_lastDated ? &*m_lastDated : nullptr);
    // The track may have left out the last one dated before these: it stays the anchor.
    const auto last = std::find_if(since.rbegin(), since.rend(),
                                   [](const Fix& fix) { return fix.HasTimestamp(); });
    if (last != since.rend()) {
        m_lastDated = *last;
    }
    // A fix that a track in time leaves out is left out for good (the fixes it follows stay),
    // so that the track is shaped where it is kept; what was left out is counted on.
    CopyLeftOutFixes(m_leftOut, counts);
    bool lossAfterLast = false;
    bool timed = DateFilterAndSplit(fixes, choice, nullptr, counts, &lossAfterLast);
    CopyLeftOutFixes(counts, m_leftOut);
    if (m_lastDated) {
        m_dated = fixes.size();
    }
    const std::vector<Fix>* path = &fixes;
    if (!open) {
        if (lossAfterLast) {
            m_reader.LoseFix();
        }
    } else {
        // The losses of fix before the fixes left out belong to the open one.
        open->lostBefore = open->lostBefore || lossAfterLast;
        m_openDayGuessed = m_lastDated && open->day == Fix::kNoDay;
        if (m_openDayGuessed) {
            DateFixes(std::span<Fix>(&*open, 1), counts.logHasDate, std::nullopt, &*m_lastDated);
        }
        counts = reading;
        CopyLeftOutFixes(m_leftOut, counts);
        if (timed || !choice.time) {
            // Every fix before it is kept again: only the open one may be left out, and is then
            // held back while this document is written.
            Append(fixes, *open);
            const std::size_t withOpen = fixes.size();
            DateFilterAndSplit(fixes, choice, nullptr, counts);
            if (fixes.size() < withOpen) {
                m_heldBack = open;
            }
        } else {
            // Its timestamp may make the path timed, which would leave out fixes for good that a
            // later one may keep: this document is shaped on a copy.
            Append(fixes, *open);
            copy = CopyOf(fixes);
            timed = DateFilterAndSplit(copy, choice, nullptr, counts);
            path = &copy;
        }
    }
    // The simplification marks the fixes it keeps: a copy of this document's own keeps only
    // those, and of the fixes kept for good only those are copied out.
    std::vector<Fix>& shaped = path == &copy ? copy : fixes;
    counts.statistics = StatisticsOf(shaped, m_texts);
    if (MarkShape(shaped, shape, counts, m_stop)) {
        if (m_stop && m_stop()) {
            return {timed, path};
        }
        if (path == &copy) {
            LeaveOutUnkept(copy);
        } else {
            try {
                std::copy_if(fixes.begin(), fixes.end(), std::back_inserter(copy),
                             [](const Fix& fix) { return fix.kept; });
            } catch (const std::bad_alloc&) {
                throw CMemoryException();
            }
            path = &copy;
        }
        counts.simplifiedTo = static_cast<DWORD>(copy.size());
    }
    return {timed, path};
}

}  // namespace convert
