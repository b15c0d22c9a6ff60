/*
 * Turns the counts of a finished read into notes: at most one about the track, then one for each
 * kind of skip that occurred. With no position, the first note gathers the reasons that the counts
 * give; otherwise it appears only if other talkers sent more sentences than the track has
 * positions.
 */
#include "cli/RunNotes.h"

namespace cli {

namespace {

// "1 sentence", "23 GGA/RMC sentences".
std::string Sentences(DWORD count, const std::string& kind = "") {
    return std::to_string(count) + " " + (kind.empty() ? "" : kind + " ") +
           (count == 1 ? "sentence" : "sentences");
}

std::string ChecksumSkips(DWORD count) {
    return Sentences(count) + " with a missing or wrong checksum skipped";
}

std::string FixSkips(DWORD count) {
    return Sentences(count) + " without a valid fix skipped";
}

DWORD OtherTalkerTotal(const kml::RunCounts& counts) {
    DWORD total = 0;
    for (DWORD count : counts.otherTalkerSentences) {
        total += count;
    }
    return total;
}

// "the log has 144 GGA/RMC sentences of talker GN: --talker GN reads them", or "" when
// there are none.
std::string OtherTalkers(const kml::RunCounts& counts) {
    const DWORD total = OtherTalkerTotal(counts);
    if (total == 0) {
        return "";
    }
    std::string names;
    std::string list;
    for (std::size_t i = 0; i < counts.otherTalkerSentences.size(); ++i) {
        if (counts.otherTalkerSentences[i] == 0) {
            continue;
        }
        // The index is the two letters in base 26: 169 is 6 * 26 + 13, which gives GN.
        const std::string id = {static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)};
        names += (names.empty() ? "" : ", ") + id;
        // No space after the comma here, unlike in the names, so that the list stays one argument
        // when typed in a shell.
        list += (list.empty() ? "" : ",") + id;
    }
    // One ID takes two characters, so anything longer holds several: "GL,GN" has five.
    const bool several = list.size() > 2;
    return "the log has " + Sentences(total, "GGA/RMC") + " of talker" + (several ? "s " : " ") +
           names + ": --talker " + list + " reads them";
}

}  // namespace

std::vector<std::string> RunNotes(const kml::RunCounts& counts) {
    std::vector<std::string> notes;
    // Pairs each count with its wording; both loops below follow this order.
    const struct {
        const kml::SkipCount& skips;
        std::string (*text)(DWORD);
    } skipped[] = {{counts.checksumSkips, ChecksumSkips}, {counts.fixSkips, FixSkips}};
    if (counts.positions == 0) {
        // Stays empty when the counts explain nothing, and the note then has no brackets.
        std::string why = OtherTalkers(counts);
        for (const auto& s : skipped) {
            if (s.skips.count != 0) {
                why += (why.empty() ? "" : "; ") + s.text(s.skips.count);
            }
        }
        notes.push_back("no position found; the document has no track" +
                        (why.empty() ? "" : " (" + why + ")"));
    } else if (OtherTalkerTotal(counts) > counts.positions) {
        // A track of a few positions where another talker gave the log's real one.
        notes.push_back("the track has " + std::to_string(counts.positions) +
                        (counts.positions == 1 ? " position, but " : " positions, but ") +
                        OtherTalkers(counts));
    }
    // This runs without a position too, so a skip named in the brackets above is told again, now
    // with its first line.
    for (const auto& s : skipped) {
        if (s.skips.count != 0) {
            notes.push_back(s.text(s.skips.count) + " (the first on line " +
                            std::to_string(s.skips.firstLine) + ")");
        }
    }
    return notes;
}

}  // namespace cli
