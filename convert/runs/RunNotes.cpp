/*
 * Puts the counts of a finished conversion into sentences for the user. RunNotes decides which
 * notes apply and in what order, and the helpers above it each word one of them, with singular or
 * plural to match the count. A count of zero generally means that its note is left out, so a clean
 * log gives few lines. Nothing is kept between calls: the texts depend only on the counts and the
 * document's choices passed in.
 */
#include "convert/runs/RunNotes.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "convert/documents/DataFields.h"
#include "convert/documents/StatisticsTexts.h"

namespace convert {

namespace {

// "1 sentence", "23 GGA/RMC sentences".
std::string Sentences(DWORD count, const std::string& kind = "") {
    // `kind` brings its own space, so without one the number and the noun stay a single space
    // apart.
    return std::to_string(count) + " " + (kind.empty() ? "" : kind + " ") +
           (count == 1 ? "sentence" : "sentences");
}

std::string ChecksumSkips(DWORD count) {
    return Sentences(count) + " with a missing or wrong checksum skipped";
}

std::string FixSkips(DWORD count) {
    return Sentences(count) + " without a valid fix skipped";
}

std::string OutsideSkips(DWORD count) {
    return std::to_string(count) + (count == 1 ? " position" : " positions") +
           " beyond 90\u00b0 of latitude or 180\u00b0 of longitude left out";
}

// The count chooses the pronoun as well as the noun: 1 gives "1 value ... its range", 2 gives "2
// values ... their range".
std::string RefusedValues(DWORD count) {
    return std::to_string(count) + (count == 1 ? " value" : " values") +
           " of the receiver's with more digits than a fix keeps, or out of " +
           (count == 1 ? "its" : "their") + " range, left out";
}

std::string LeapSecondFixes(DWORD count) {
    return std::to_string(count) + (count == 1 ? " fix" : " fixes") + " at a leap second left out";
}

std::string OutOfCalendarFixes(DWORD count) {
    return std::to_string(count) + (count == 1 ? " fix" : " fixes") +
           " dated before 0001-01-01 or after 9999-12-31 left out";
}

std::string Fixes(DWORD count) {
    return std::to_string(count) + (count == 1 ? " fix" : " fixes");
}

std::string HdopFixes(DWORD count) {
    return Fixes(count) + " with an HDOP above --max-hdop left out";
}

std::string SatelliteFixes(DWORD count) {
    return Fixes(count) + " of fewer satellites than --min-satellites left out";
}

std::string SpikeFixes(DWORD count) {
    return Fixes(count) + " reached and left faster than --max-speed left out";
}

std::string UntimedFixes(DWORD count) {
    return Fixes(count) + " without a date and time left out of the track";
}

std::string UnorderedFixes(DWORD count) {
    return Fixes(count) + " not later than the fix before left out of the track";
}

// "the log has 144 GGA/RMC sentences of talker GN: --talker GN reads them", or "" when
// there are none.
std::string OtherTalkers(const RunCounts& counts) {
    // The empty text lets RunNotes test whether there is anything to say about other talkers
    // before it joins reasons together.
    const OtherTalkerNames others = OtherTalkerNamesOf(counts);
    if (others.sentences == 0) {
        return "";
    }
    // The two spellings differ on purpose: with GL and GN the text reads "of talkers GL, GN:
    // --talker GL,GN reads them", where the second has no space and so stays one command-line
    // argument.
    return "the log has " + Sentences(others.sentences, "GGA/RMC") + " of talker" +
           (others.several ? "s " : " ") + others.shown + ": --talker " + others.option +
           " reads them";
}

// "the track has 3 segments, split at 1 loss of fix and 1 gap in time (1 of a single fix)".
std::string Segments(const RunCounts& counts) {
    // Rows are matched to `counts.splits` by index, so they must keep the order of its reasons. A
    // reason added to kSplitReasons without a row here would compile, but leave null pointers to
    // be read as text.
    const struct {
        const char* one;
        const char* many;
    } reasons[kSplitReasons] = {{"step back in time", "steps back in time"},
                                {"loss of fix", "losses of fix"},
                                {"gap in time", "gaps in time"},
                                {"jump", "jumps"}};
    // Only reasons that occurred are gathered first, because the separators below depend on how
    // many there are and which is last.
    std::vector<std::string> splits;
    for (std::size_t i = 0; i < kSplitReasons; ++i) {
        if (const DWORD count = counts.splits[i]; count != 0) {
            splits.push_back(std::to_string(count) + " " +
                             (count == 1 ? reasons[i].one : reasons[i].many));
        }
    }
    std::string text = "the track has " + std::to_string(counts.segments) +
                       (counts.segments == 1 ? " segment" : " segments");
    // Three reasons give ", split at A, B and C". The first is tested before the last, so a lone
    // reason gets ", split at " and no "and"; with no reason the text ends after the segment
    // count.
    for (std::size_t i = 0; i < splits.size(); ++i) {
        text += (i == 0 ? ", split at " : i + 1 == splits.size() ? " and " : ", ") + splits[i];
    }
    if (counts.singleFixSegments != 0) {
        text += " (" + std::to_string(counts.singleFixSegments) + " of a single fix)";
    }
    return text;
}

// "the fixes carry speed, course, HDOP and satellites (from RMC, VTG, GGA, GSA)".
std::string DataCarried(const RunCounts& counts) {
    std::vector<std::string_view> names;
    // Bit i of `valuesCarried` stands for entry i of kDataFields: a value of 5, binary 101, names
    // the first and the third. Reordering that table without the bits would name the wrong data.
    for (std::size_t i = 0; i < kDataFields.size(); ++i) {
        if ((counts.valuesCarried >> i & 1) != 0) {
            names.push_back(kDataFields[i].noteName);
        }
    }
    std::string text = "the fixes carry ";
    // Joined as a list in prose: one name stands alone, two take "and", and from three on commas
    // come before the last "and".
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += std::string(i == 0                  ? ""
                            : i + 1 == names.size() ? " and "
                                                    : ", ") +
                std::string(names[i]);
    }
    return text + " (from " + counts.dataFrom + ")";
}

// "3.2 m", to the decimetre above, so that no fix lies farther than it says.
std::string Metres(double metres) {
    char text[32];
    // Rounds up, never to nearest: 3.14 becomes 31.4, then 32, and is told as 3.2 m.
    const double up = std::ceil(metres * 10) / 10;
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, up, std::chars_format::fixed, 1);
    // A number too long for the 32 characters gives "? m" instead of a cut-off figure.
    return error == std::errc() ? std::string(text, end) + " m" : "? m";
}

// "the track: fixes 120, segments 1, length 1.23 km, ...", as its document's description has it.
std::string Statistics(const TrackStatistics& statistics, const DocumentChoice& document) {
    std::string text = "the track: ";
    const std::vector<StatisticLine> lines =
        StatisticsLines(statistics, document.speedUnit, document.zone);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string label(lines[i].label);
        // Turns the label's first letter into a small one, as it stands inside a sentence: "Fixes"
        // becomes "fixes". This is plain ASCII arithmetic, so each label must begin with a capital
        // from A to Z.
        label[0] = static_cast<char>(label[0] - 'A' + 'a');
        text.append(i == 0 ? "" : ", ").append(label).append(" ").append(lines[i].text);
    }
    return text;
}

}  // namespace

// Walks the talkers by index and gathers those with sentences, so the names come in the order of
// TalkerSet's indexes, not of their appearance in the log. With none, the texts stay empty and the
// sum zero.
OtherTalkerNames OtherTalkerNamesOf(const RunCounts& counts) {
    OtherTalkerNames names;
    for (std::size_t i = 0; i < counts.otherTalkerSentences.size(); ++i) {
        if (counts.otherTalkerSentences[i] != 0) {
            const std::string id = TalkerSet::Id(i);
            // Has to come before this talker's id is appended: `option` then holds only earlier
            // ones, so the first talker leaves this false and a second makes it true.
            names.several = !names.option.empty();
            names.shown.append(names.shown.empty() ? "" : ", ").append(id);
            names.option.append(names.option.empty() ? "" : ",").append(id);
            names.sentences += counts.otherTalkerSentences[i];
        }
    }
    return names;
}

// Notes come in a fixed order: what is wrong with the track as a whole, then what was skipped,
// then what the fixes carry and how the track was shaped, and the statistics last. Most blocks
// stand alone, and several may apply to one log.
std::vector<std::string> RunNotes(const RunCounts& counts, const DocumentChoice& document) {
    std::vector<std::string> notes;
    // Pairs each count with its wording, and its order is the order of the notes. The entries
    // refer to the members of `counts` themselves instead of copying them, because the loops below
    // recognise single entries by address.
    const struct {
        const SkipCount& skips;
        std::string (*text)(DWORD);
    } skipped[] = {{counts.checksumSkips, ChecksumSkips},
                   {counts.fixSkips, FixSkips},
                   {counts.outsideSkips, OutsideSkips},
                   {counts.refusedValues, RefusedValues},
                   {counts.untimedFixes, UntimedFixes},
                   {counts.unorderedFixes, UnorderedFixes},
                   {counts.leapSecondFixes, LeapSecondFixes},
                   {counts.outOfCalendarFixes, OutOfCalendarFixes},
                   {counts.hdopFixes, HdopFixes},
                   {counts.satelliteFixes, SatelliteFixes},
                   {counts.spikeFixes, SpikeFixes}};
    // Without a position, the likely reasons go into one note, for example "no position found; the
    // document has no track (3 sentences with a missing or wrong checksum skipped; 2 sentences
    // without a valid fix skipped)". The same skips still get their own notes further down, with
    // their lines.
    if (counts.positions == 0) {
        std::string why = OtherTalkers(counts);
        for (const auto& s : skipped) {
            // A value refused is no position's loss.
            if (s.skips.count != 0 && &s.skips != &counts.refusedValues) {
                why += (why.empty() ? "" : "; ") + s.text(s.skips.count);
            }
        }
        notes.push_back("no position found; the document has no track" +
                        (why.empty() ? "" : " (" + why + ")"));
    } else if (OtherTalkerNamesOf(counts).sentences > counts.positions) {
        // A track of a few positions where another talker gave the log's real one.
        notes.push_back("the track has " + std::to_string(counts.positions) +
                        (counts.positions == 1 ? " position, but " : " positions, but ") +
                        OtherTalkers(counts));
    }
    // Needs a position, since a document without a track has been told of already. The hint at
    // --date is added only when neither the log nor the caller gave a date; otherwise a date is
    // not what is lacking.
    if (counts.positions != 0 && counts.timeless) {
        notes.push_back(std::string("the document has no time: fewer than two fixes have a date "
                                    "and time") +
                        (counts.logHasDate || counts.dateGiven
                             ? ""
                             : "; the log has no date, and --date gives one"));
    }
    // A follow, which keeps no log, knows no line of the fixes that a document leaves out.
    for (const auto& s : skipped) {
        // Runs whether or not a position was found, and here refused values are told as well.
        if (s.skips.count != 0) {
            const std::string line = std::to_string(s.skips.firstLine);
            // A leap second comes once in a log, and its note names its line.
            const bool one = s.skips.count == 1 && &s.skips == &counts.leapSecondFixes;
            notes.push_back(s.text(s.skips.count) + (s.skips.firstLine == 0 ? ""
                                                     : one                  ? " (line " + line + ")"
                                                           : " (the first on line " + line + ")"));
        }
    }
    // Tells that the speed limit was asked for but could not be applied, so that a track without
    // spike notes is not taken for one that was checked.
    if (counts.speedFilterIdle && counts.positions != 0) {
        notes.push_back("--max-speed had nothing to do: fewer than two fixes have a date and time" +
                        std::string(counts.logHasDate || counts.dateGiven
                                        ? ""
                                        : "; the log has no date, and --date gives one"));
    }
    // With no bit set the list of names would be empty and the sentence would have a hole in it.
    if (counts.valuesCarried != 0) {
        notes.push_back(DataCarried(counts));
    }
    if (counts.otherTalkerGsa != 0 && counts.positions != 0) {
        std::string talkers;
        for (std::size_t i = 0; i < counts.otherGsaTalkers.size(); ++i) {
            if (counts.otherGsaTalkers[i]) {
                talkers += (talkers.empty() ? "" : ", ") + TalkerSet::Id(i);
            }
        }
        // The plural is judged by length: one id has two characters, as "GN", while "GL, GN" has
        // six.
        notes.push_back(Sentences(counts.otherTalkerGsa, "GSA") + " of talker" +
                        (talkers.size() > 2 ? "s " : " ") + talkers +
                        (counts.otherTalkerGsa == 1
                             ? " gave its DOPs and fix type to the fix before it"
                             : " gave their DOPs and fix types to the fixes before them"));
    }
    // The epochs that dated other fixes are a part of the positionless ones, so they are told only
    // within this note: 5 and 1 give "5 epochs of ZDA or GST without a position gave no fix; 1 of
    // them dated the fixes beside it".
    if (counts.positionlessEpochs != 0) {
        const DWORD n = counts.positionlessEpochs;
        std::string note = std::to_string(n) + (n == 1 ? " epoch" : " epochs") +
                           " of ZDA or GST without a position gave no fix";
        if (counts.datingEpochs != 0) {
            note += "; " + std::to_string(counts.datingEpochs) +
                    " of them dated the fixes beside " + (counts.datingEpochs == 1 ? "it" : "them");
        }
        notes.push_back(note);
    }
    if (counts.segments != 0) {
        notes.push_back(Segments(counts));
    }
    // Zero here means that there is no simplification to tell of.
    if (counts.simplifiedFrom != 0) {
        std::string note = "the simplified track keeps " + std::to_string(counts.simplifiedTo) +
                           " of " + Fixes(counts.simplifiedFrom);
        // The distance is told only when it is known and some fix was really left out; a track
        // that keeps 100 of 100 fixes has no others to speak of.
        if (counts.leftOutWithin && counts.simplifiedTo < counts.simplifiedFrom) {
            note += ", the others within " + Metres(*counts.leftOutWithin) + " of it";
        }
        notes.push_back(note);
    }
    if (counts.leftOutSingleFixes != 0) {
        const DWORD n = counts.leftOutSingleFixes;
        notes.push_back(std::to_string(n) + (n == 1 ? " segment" : " segments") +
                        " of a single fix left out of the track's lines, which need two "
                        "positions each");
    }
    // One fix without a height is enough for this note, as all the positions then go without, to
    // keep the same number of coordinates.
    if (counts.heightlessFixes != 0) {
        notes.push_back("the track's positions have no heights: " + Fixes(counts.heightlessFixes) +
                        " of it " + (counts.heightlessFixes == 1 ? "has" : "have") +
                        " no altitude and geoid separation to give one, and web maps read one "
                        "dimension for all its positions");
    }
    // Depends only on the counts holding statistics of at least one fix. Whether the caller also
    // gets them as figures is decided separately, by `document.statistics`, where the notes are
    // sent.
    if (counts.statistics && counts.statistics->fixes != 0) {
        notes.push_back(Statistics(*counts.statistics, document));
    }
    return notes;
}

}  // namespace convert
