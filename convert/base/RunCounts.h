#pragma once
// What a run counts as it reads, shapes and writes, for the command line's notes: every part of
// the conversion adds to it.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "convert/base/TrackStatistics.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

// Sentences skipped for one reason: how many, and the line of the first.
struct SkipCount {
    DWORD count = 0;
    DWORD firstLine = 0;  // 1 for the log's first line
    // While the log is scanned: where the first of them begins.
    const char* first = nullptr;

    void Add(const char* line) {
        if (count++ == 0) {
            first = line;
        }
    }
};

// Why the path was split between two fixes, in the order in which the reasons are tested.
enum class SplitReason { kBackInTime, kFixLoss, kTimeGap, kJump };
inline constexpr std::size_t kSplitReasons = 4;

// What one run found, for the command line to tell.
struct RunCounts {
    DWORD positions = 0;
    // GGA and RMC sentences of the talkers that were not chosen that would have given a
    // position, by talker index.
    std::array<DWORD, 26 * 26> otherTalkerSentences{};
    // GSA sentences of talkers not chosen, which join the fixes before them all the same, and
    // their talkers by index.
    DWORD otherTalkerGsa = 0;
    std::bitset<26 * 26> otherGsaTalkers;
    SkipCount checksumSkips;
    SkipCount fixSkips;
    // Positions that no document of fixes can hold: a latitude beyond ±90°, a
    // longitude beyond ±180°.
    SkipCount outsideSkips;
    // The receiver's values that a fix cannot keep as written: more digits than its field
    // holds, or out of its range (a course beyond 360°); each is none.
    SkipCount refusedValues;
    // The KML 2.2 document with time: the fixes left out of its track, for want of a date and
    // time or for a time not later than the fix before; whether it has no time at all (fewer
    // than two timed fixes), whether the log gave any date, and whether --date gave one.
    SkipCount untimedFixes;
    SkipCount unorderedFixes;
    // A track in time (--time): the fixes left out of it whose time an XML Schema dateTime
    // cannot hold, at a leap second (23:59:60) or dated outside the years 1 to 9999. The other
    // documents of fixes write them without their time.
    SkipCount leapSecondFixes;
    SkipCount outOfCalendarFixes;
    // The fixes that the filters left out: an HDOP above --max-hdop, fewer satellites than
    // --min-satellites, a spike beyond --max-speed.
    SkipCount hdopFixes;
    SkipCount satelliteFixes;
    SkipCount spikeFixes;
    // --max-speed on fixes of which fewer than two have a date and time: no speed to go by.
    bool speedFilterIdle = false;
    // What the fixes carried of the receiver's data: one bit for each of the documents' data
    // fields, and the kinds of sentence that gave them ("RMC, VTG, GGA"); the epochs without a
    // position (no fix), and those of them whose date dated the fixes beside them.
    std::uint32_t valuesCarried = 0;
    std::string dataFrom;
    DWORD positionlessEpochs = 0;
    DWORD datingEpochs = 0;
    bool timeless = false;
    bool logHasDate = false;
    bool dateGiven = false;
    // With a split option, the path's segments, the splits by reason and the segments of one
    // fix; with --simplify or --max-points, the fixes before and after, and with the latter the
    // largest distance in metres from a fix left out to the path.
    DWORD segments = 0;
    std::array<DWORD, kSplitReasons> splits{};
    DWORD singleFixSegments = 0;
    DWORD simplifiedFrom = 0;
    DWORD simplifiedTo = 0;
    std::optional<double> leftOutWithin;
    // A GeoJSON track of whose fixes some have no ellipsoidal height (an altitude and a geoid
    // separation): those, for the note that its positions have none.
    DWORD heightlessFixes = 0;
    // A GeoJSON track's segments of a single fix, which no line holds: left out of its lines.
    DWORD leftOutSingleFixes = 0;
    // A document of fixes whose choice asks for them (DocumentChoice::statistics): its track's
    // statistics.
    std::optional<TrackStatistics> statistics;
};

// Every count of skipped sentences and left-out fixes, whose first lines a run numbers.
inline constexpr SkipCount RunCounts::*kSkipCounts[] = {
    &RunCounts::checksumSkips,   &RunCounts::fixSkips,           &RunCounts::outsideSkips,
    &RunCounts::refusedValues,   &RunCounts::untimedFixes,       &RunCounts::unorderedFixes,
    &RunCounts::leapSecondFixes, &RunCounts::outOfCalendarFixes, &RunCounts::hdopFixes,
    &RunCounts::satelliteFixes,  &RunCounts::spikeFixes};

// The fixes that the shaping leaves out (for their time, or by a filter): a follow leaves them
// out for good and carries their counts from one document to the next.
inline constexpr SkipCount RunCounts::*kLeftOutFixes[] = {
    &RunCounts::untimedFixes,       &RunCounts::unorderedFixes, &RunCounts::leapSecondFixes,
    &RunCounts::outOfCalendarFixes, &RunCounts::hdopFixes,      &RunCounts::satelliteFixes,
    &RunCounts::spikeFixes};

inline void CopyLeftOutFixes(const RunCounts& from, RunCounts& to) {
    for (SkipCount RunCounts::*count : kLeftOutFixes) {
        to.*count = from.*count;
    }
}

}  // namespace convert
