#include "convert/LiveTrack.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "convert/GpxDocument.h"
#include "convert/Kml20Document.h"
#include "convert/Kml22Document.h"
#include "convert/KmzArchive.h"
#include "convert/NmeaTime.h"
#include "convert/NmeaToDegrees.h"
#include "convert/ReadPositions.h"
#include "platform/mfc/CMemoryException.h"

namespace kml {

namespace {

// As the run over a whole log (ConvertToKml).
constexpr int kKmzLevel = 1;
constexpr int kTimeField = 1;

// The fixes of a long follow, reserved as address space only, so that the list is never
// copied (and never held twice) as it grows: 64 Mi fixes, 2 GiB, where there is room for it
// and memory is given as it is touched. Windows commits what it reserves: there the list grows.
#if defined(_WIN32)
constexpr std::size_t kReservedFixes = 0;
#else
constexpr std::size_t kReservedFixes = sizeof(void*) == 8 ? std::size_t{1} << 26 : 0;
#endif

void Reserve(std::vector<Fix>& fixes) {
    try {
        fixes.reserve(kReservedFixes);
    } catch (const std::bad_alloc&) {
        fixes.shrink_to_fit();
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
void NumberFirstLines(RunCounts& counts, const char* lines, DWORD size, DWORD linesBefore) {
    for (SkipCount* skips : {&counts.checksumSkips, &counts.fixSkips}) {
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

}  // namespace

LiveTrack::LiveTrack(const RunContext& run)
    : m_run(run), m_reader(run.document.notBefore, m_texts, run.document.gpx) {
    run.counts = {};
    Reserve(OfFixes() ? m_reader.Fixes() : m_points);
}

void LiveTrack::Read(const char* lines, DWORD size) {
    ReadPositions(lines, size, m_run, *this);
    NumberFirstLines(m_run.counts, lines, size, m_linesBefore);
    m_linesBefore += LineEnds(lines, size);
}

void LiveTrack::Add(const PositionSentence& sentence) {
    const std::optional<std::uint32_t> time =
        sentence.kind->fixQualityField >= 0 || sentence.kind->statusField >= 0
            ? ReadTimeOfDay(sentence.Field(kTimeField))
            : std::nullopt;
    if (time) {
        m_lastTime = time;
    }
    if (OfFixes()) {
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
            PackedTexts::FitsInPlace(heights) &&
            heights.size() + 1 + sentence.height.size() <= sizeof unpacked) {
            std::string joined(heights);
            joined.append(",").append(sentence.height);
            if (PackedTexts::FitsInPlace(joined)) {
                m_texts.PackJoined(last, joined);
                return;
            }
        }
    }
    m_texts.PackJoined(point, sentence.height);
    Append(m_points, point);
}

std::size_t LiveTrack::FixCount() const {
    return OfFixes() ? m_reader.Fixes().size() : m_sentences;
}

std::size_t LiveTrack::Bytes() const {
    return (OfFixes() ? m_reader.Fixes().size() : m_points.size()) * sizeof(Fix) +
           m_texts.PoolBytes();
}

int LiveTrack::Write(HANDLE hOutputFile, RunCounts& counts) {
    const DocumentChoice& choice = m_run.document;
    counts = m_run.counts;
    const RunContext run{m_run.errors,    m_run.fields, m_run.choice,     counts,
                         m_run.inputFile, m_run.view,   m_run.onProgress, choice};
    std::optional<KmzArchive> archive;
    if (choice.kmz) {
        archive.emplace(hOutputFile, kKmzLevel);
    }
    KmlWriter writer(m_run.errors, archive ? &*archive : nullptr);
    if (!OfFixes()) {
        WriteKml20Points(writer, hOutputFile, m_run.inputFile, m_run.view, m_points, m_texts);
    } else {
        // Dating and splitting marks are made again the same way each time; what leaves fixes
        // out, or dates a log without dates, works on a copy.
        std::vector<Fix>& fixes = m_reader.Fixes();
        const ShapeChoice& shape = choice.shape;
        std::vector<Fix> copy;
        if (choice.time || choice.date || shape.simplify || shape.maxPoints) {
            try {
                copy.assign(fixes.begin(), fixes.end());
            } catch (const std::bad_alloc&) {
                throw CMemoryException();
            }
        }
        std::vector<Fix>& path = copy.empty() ? fixes : copy;
        Kml22Document kml22(writer, hOutputFile, run);
        GpxDocument gpx(writer, hOutputFile, run);
        FixDocument& document =
            choice.gpx ? static_cast<FixDocument&>(gpx) : static_cast<FixDocument&>(kml22);
        document.Begin(nullptr, 0);
        document.WriteFixes(path, m_reader.LogHasDate(), m_texts);
    }
    if (archive && !writer.Failed() && !archive->Finish()) {
        writer.Fail();
    }
    return writer.Failed() ? -1 : 0;
}

}  // namespace kml
