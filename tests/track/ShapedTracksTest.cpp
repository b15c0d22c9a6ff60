// The path's segments and its simplification: each a short log, the segments its document gets
// and the notes on them (the rules of splits and simplification in this process, as the command
// line's parser, the library and the notes make them); and the options' values, through the real
// ostrel-convert.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/ConvertProcess.h"
#include "tests/support/InProcessRun.h"
#include "tests/support/Sentences.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::AllMatches;
using testing_support::ConvertInProcess;
using testing_support::Outcome;
using testing_support::RunConvert;
using testing_support::TempDir;
using testing_support::WithoutTrackNotes;
using testing_support::WriteBytes;

// Builds one RMC sentence, the source of date and time for the logs below. The defaults give a
// good fix at 4807.038 N on 15 March 2026, so a case names just what it varies. An empty latitude
// leaves the field as ",N", a sentence with no position, which the cases pair with status V for a
// loss of fix.
std::string Rmc(const std::string& time, const std::string& status = "A",
                const std::string& latitude = "4807.038", const std::string& date = "150326") {
    // Designated initializers must follow the order in which RmcFields declares its members; the
    // fields not named keep that struct's own defaults.
    return testing_support::LineWithoutChecksum(testing_support::Body(testing_support::RmcFields{
        .time = time, .status = status, .latitude = latitude + ",N", .date = date}));
}

// Builds one GGA sentence. It carries a time of day but no date, so a log of these alone is
// untimed unless --date is given. The altitude comes second because the untimed cases use it as
// the fix's label: Segments shows altitudes where the document has no times.
std::string Gga(const std::string& time, const std::string& altitude,
                const std::string& latitude = "4807.038", const std::string& quality = "1") {
    return testing_support::LineWithoutChecksum(testing_support::Body(testing_support::GgaFields{
        .time = time, .latitude = latitude + ",N", .quality = quality, .altitude = altitude}));
}

// A GGA of quality 0 with its position fields empty. Unlike the quality 0 sentence that Gga builds
// with a position, it brings no note of a skipped sentence, yet both count as a loss of fix.
const std::string kNoPositionGga = "$GPGGA,120001,,,,,0,00,,,M,,M,,\r\n";
// A fix with a position and an altitude but no date or time. Under --time it cannot enter the
// track, so the cases use it to see how a fix left out acts on the splits around it.
const std::string kReport = "+WGPSPOS:2,0,0,48.1173,11.5166,545\r\n";

// The path's segments as the document holds them: each track's times of day, or each line's
// altitudes, separated by " | ".
std::string Segments(const std::string& document) {
    // The path's segments, a segment of one fix a Point among its lines.
    const std::size_t pathAt = document.find("<name>The Path</name>");
    // Cut down to the path's own Placemark, so that the points elsewhere in the document are not
    // taken for segments of one fix. Without a path the text is empty, no segment matches and the
    // result is an empty string.
    const std::string kml =
        pathAt == std::string::npos
            ? std::string()
            : document.substr(pathAt, document.find("</Placemark>", pathAt) - pathAt);
    std::string shown;
    // In this regex grammar [^] matches line breaks too, which a dot does not, and the lazy *?
    // stops at the nearest closing tag, so that two neighbouring segments are not read as one.
    const std::regex segment(
        "<gx:Track>([^]*?)</gx:Track>|<LineString>([^]*?)</LineString>|<Point>([^]*?)</Point>");
    // The iterator refers to kml and segment without copying them, so both must be named variables
    // that outlive the loop.
    for (auto it = std::sregex_iterator(kml.begin(), kml.end(), segment);
         it != std::sregex_iterator(); ++it) {
        const bool track = (*it)[1].matched;
        // Exactly one of the three groups takes part in a match, and which one tells the kind of
        // segment.
        const std::string body = track ? (*it)[1] : (*it)[2].matched ? (*it)[2] : (*it)[3];
        // Times are cut at whole seconds, so 12:01:31.5 shows as 12:01:31. In a line or a point
        // the altitude is the number after the last comma: the pattern needs the row's end or the
        // closing tag right behind it, which keeps the latitude from matching.
        const std::vector<std::string> items =
            track ? AllMatches(body, "<when>\\d{4}-\\d\\d-\\d\\dT(\\d\\d:\\d\\d:\\d\\d)")
            : (*it)[2].matched ? AllMatches(body, "\\d,([-\\d.]+)\r\n")
                               : AllMatches(body, "\\d,([-\\d.]+)</coordinates>");
        shown += shown.empty() ? "" : " | ";
        for (std::size_t i = 0; i < items.size(); ++i) {
            shown += (i == 0 ? "" : " ") + items[i];
        }
    }
    return shown;
}

// One row of the table: the log to convert, the options that shape it, and the segments and notes
// expected. The test itself adds the output option and the input's name.
struct SplitCase {
    const char* name;
    std::string log;
    std::vector<std::string> options;
    // In the form that Segments returns: "1 2 | 3" is a segment of two fixes, then one of a single
    // fix.
    std::string segments;
    // Lines are parted by a line feed, with none after the last; an empty string means that no
    // note is expected.
    std::string notes;  // after "ostrel-convert: a.log: " on each line
};

TEST(ShapedTracksTest, EachRuleSplitsWhereItSays) {
    const std::vector<std::string> time = {"--time", "--split-time", "90s"};
    const std::vector<std::string> loss = {"--time", "--split-fix-loss"};
    // Where several rules meet at one place, only one is counted. In the last case the step from
    // 12:01:02 to 11:00:00 is also a jump of ten minutes of latitude but counts as a step back,
    // and the one to 11:02:00 is also a gap of 120 s and a jump but counts as a loss. That makes 1
    // + 2 + 1 + 1 = 5 splits for 6 segments.
    const SplitCase cases[] = {
        {"a gap of exactly the split time goes on", Rmc("120000") + Rmc("120130"), time,
         "12:00:00 12:01:30", "the track has 1 segment"},
        {"a longer one splits", Rmc("120000") + Rmc("120001") + Rmc("120131.5"), time,
         "12:00:00 12:00:01 | 12:01:31",
         "the track has 2 segments, split at 1 gap in time (1 of a single fix)"},
        {"hours",
         Rmc("120000") + Rmc("140000") + Rmc("160000.1"),
         {"--time", "--split-time", "2h"},
         "12:00:00 14:00:00 | 16:00:00",
         "the track has 2 segments, split at 1 gap in time (1 of "
         "a single fix)"},
        {"days appended out of order",
         Rmc("120000", "A", "4807.038", "160326") + Rmc("120001", "A", "4807.038", "160326") +
             Rmc("120000") + Rmc("120001"),
         {"--time", "--split-time", "5min"},
         "12:00:00 12:00:01 | 12:00:00 12:00:01",
         "the track has 2 segments, split at 1 step back in time"},
        {"an epoch seen again is still left out",
         Rmc("120000") + Rmc("120001") + kReport + Rmc("120001"), time, "12:00:00 12:00:01",
         "1 fix without a date and time left out of the track (the first on line 3)\n"
         "1 fix not later than the fix before left out of the track (the first on line 4)\n"
         "the track has 1 segment"},
        {"an RMC of status V", Rmc("120000") + Rmc("120001", "V", "") + Rmc("120002"), loss,
         "12:00:00 | 12:00:02",
         "the track has 2 segments, split at 1 loss of fix (2 of a single fix)"},
        {"a GGA of quality 0 is the loss, and no fix",
         Gga("120000", "1") + Gga("120001", "2", "4807.038", "0") + Gga("120002", "3"),
         {"--split-fix-loss"},
         "1 | 3",
         "1 sentence without a valid fix skipped (the first on line 2)\n"
         "the track has 2 segments, split at 1 loss of fix (2 of a single fix)"},
        {"a GGA without a position",
         Gga("120000", "1") + kNoPositionGga + Gga("120002", "3"),
         {"--split-fix-loss"},
         "1 | 3",
         "the track has 2 segments, split at 1 loss of fix (2 of a single fix)"},
        {"a loss inside an epoch, after its fix",
         Gga("120000", "1") + Rmc("120000") + Gga("120001", "2") + Rmc("120001", "V", "") +
             Gga("120002", "3") + Rmc("120002"),
         {"--split-fix-loss"},
         "1 2 | 3",
         "the track has 2 segments, split at 1 loss of fix (1 of a single fix)"},
        {"a loss inside an epoch, before its fix",
         Gga("120000", "1") + Rmc("120000") + Rmc("120001", "V", "") + Gga("120001", "2") +
             Gga("120002", "3") + Rmc("120002"),
         {"--split-fix-loss"},
         "1 | 2 3",
         "the track has 2 segments, split at 1 loss of fix (1 of a single fix)"},
        {"another talker's loss is none",
         Rmc("120000") + "$GLRMC,120001,V,,,,,,,150326,,\r\n" + Rmc("120002"), loss,
         "12:00:00 12:00:02", "the track has 1 segment"},
        {"a loss before a fix left out splits before the next",
         Rmc("120000") + Rmc("120001", "V", "") + kReport + Rmc("120002") + Rmc("120003"), loss,
         "12:00:00 | 12:00:02 12:00:03",
         "1 fix without a date and time left out of the track (the first on line 3)\n"
         "the track has 2 segments, split at 1 loss of fix (1 of a single fix)"},
        {"several losses in a row are one split",
         Rmc("120000") + Rmc("120001", "V", "") + Rmc("120002", "V", "") + Rmc("120003"), loss,
         "12:00:00 | 12:00:03",
         "the track has 2 segments, split at 1 loss of fix (2 of a single "
         "fix)"},
        {"no loss, no split option: one track as before",
         Rmc("120000") + Rmc("120001", "V", "") + Rmc("120002"),
         {"--time"},
         "12:00:00 12:00:02",
         ""},
        {"a jump of less than the distance goes on, one of more splits",
         Gga("120000", "1", "4807.000") + Gga("120001", "2", "4807.050") +
             Gga("120002", "3", "4807.110"),
         {"--split-distance", "0.1km"},
         "1 2 | 3",
         "the track has 2 segments, split at 1 jump (1 of a single fix)"},
        {"untimed fixes are never split by time",
         Gga("120000", "1") + Gga("130000", "2"),
         {"--split-time", "1min"},
         "1 2",
         "the track has 1 segment"},
        {"timed fixes are, without --time too",
         Gga("120000", "1") + Gga("130000", "2"),
         {"--split-time", "1min", "--date", "2026-03-15"},
         "1 | 2",
         "the track has 2 segments, split at 1 gap in time (2 of a single fix)"},
        {"every rule at once, each split counted once",
         Rmc("120000", "A", "4807.000") + Rmc("120001", "V", "") + Rmc("120002", "A", "4807.001") +
             Rmc("120100", "A", "4807.002") + Rmc("120101", "A", "4817.000") +
             Rmc("120102", "A", "4817.001") + Rmc("110000", "A", "4827.000") +
             Rmc("110001", "V", "") + Rmc("110200", "A", "4837.000"),
         {"--time", "--split-fix-loss", "--split-time", "30s", "--split-distance", "1km"},
         "12:00:00 | 12:00:02 | 12:01:00 | 12:01:01 12:01:02 | 11:00:00 | 11:02:00",
         "the track has 6 segments, split at 1 step back in time, 2 losses of fix, 1 gap in time "
         "and 1 jump (5 of a single fix)"},
    };
    TempDir dir;
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its log under the same name, because the expected notes begin with that
        // name.
        WriteBytes(dir.File("a.log"), c.log);
        std::vector<std::string> args = {"-o", "-"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("a.log");
        const Outcome run = ConvertInProcess(dir, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Segments(run.out), c.segments);
        std::string notes;
        // Puts the program's and the file's name before each expected line. On the last line find
        // returns npos, which min brings down to the string's length; from then passes the end and
        // the loop stops. Empty notes never enter it.
        for (std::size_t from = 0; from < c.notes.size();) {
            const std::size_t end = std::min(c.notes.find('\n', from), c.notes.size());
            notes += "ostrel-convert: a.log: " + c.notes.substr(from, end - from) + "\n";
            from = end + 1;
        }
        // Compared as a whole, so a note too many fails as surely as one missing.
        EXPECT_EQ(WithoutTrackNotes(run.err), notes);
        // Whether there are several segments is read from the expectation, but whether they are
        // timed from the document itself, since that depends on the options and the log together.
        const bool several = c.segments.find('|') != std::string::npos;
        const bool timed = run.out.find("<gx:Track>") != std::string::npos;
        // Each wrapper is checked both ways: it must be there for several segments of its kind,
        // and must be absent for a single segment or for the other kind.
        EXPECT_EQ(run.out.find("<gx:MultiTrack>") != std::string::npos, several && timed);
        EXPECT_EQ(run.out.find("<MultiGeometry>") != std::string::npos, several && !timed);
        // In KML an interpolate of 0 tells the viewer not to join the end of one track to the
        // start of the next, without which the splits would be bridged on playback.
        if (several && timed) {
            EXPECT_NE(run.out.find("<gx:interpolate>0</gx:interpolate>"), std::string::npos);
        }
    }
}

// The time span covers a segment that went back in time; Start and End are the path's ends.
TEST(ShapedTracksTest, StartEndAndTimeSpanOfASplitTrack) {
    TempDir dir;
    // The times run 12:00:05, 12:00:06, then back to 12:00:02 and 12:00:03, so the first and last
    // fixes are neither the earliest nor the latest. The two ends also get latitudes of their own,
    // to be told apart below.
    WriteBytes(dir.File("a.log"), Rmc("120005", "A", "4807.000") + Rmc("120006") + Rmc("120002") +
                                      Rmc("120003", "A", "4809.000"));
    // The log has no loss of fix: what parts the path here is the step back in time.
    const Outcome run = ConvertInProcess(dir, {"--time", "--split-fix-loss", "-o", "-", "a.log"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Earliest and latest of all fixes: the begin comes from the second segment, the end from the
    // first.
    EXPECT_NE(run.out.find("<TimeSpan><begin>2026-03-15T12:00:02Z</begin>"
                           "<end>2026-03-15T12:00:06Z</end></TimeSpan>"),
              std::string::npos);
    // Start and End follow the path's order and not the clock, so End carries an earlier time than
    // Start.
    EXPECT_EQ(AllMatches(run.out, "<TimeStamp><when>([^<]*)</when>"),
              (std::vector<std::string>{"2026-03-15T12:00:05Z", "2026-03-15T12:00:03Z"}));
    // 4807.000 is 48 degrees and 7 minutes, 48 + 7/60 = 48.11666666667; 4809.000 is 48 + 9/60 =
    // 48.15.
    EXPECT_EQ(AllMatches(run.out, "<coordinates>[\\d.]+,([\\d.]+),0</coordinates>"),
              (std::vector<std::string>{"48.11666666667", "48.15000000000"}));
}

// A split option that finds nothing to split, or a simplification that keeps every fix,
// writes the document that the same options without it write, byte for byte.
TEST(ShapedTracksTest, OneSegmentIsTheTrackOrLineOfBefore) {
    TempDir dir;
    // A zig-zag, each corner far from its neighbours' line.
    std::string log;
    // Each step north is 0.1 minutes, about 185 m, and the longitude swings by 0.2 minutes, about
    // 250 m at this latitude. An inner corner thus lies far more than 1 m off its neighbours'
    // line, while the steps stay well under 10 km and one second apart, so none of the options
    // below has anything to do.
    for (const char* corner : {"120000,A,4807.000,N,01131.000", "120001,A,4807.100,N,01131.200",
                               "120002,A,4807.200,N,01131.000", "120003,A,4807.300,N,01131.200"}) {
        log += "$GPRMC," + std::string(corner) + ",E,0.0,0.0,150326,,\r\n";
    }
    WriteBytes(dir.File("a.log"), log);
    // Pairs of a plain set of options and the same set with shaping added. They cover the timed
    // track and the plain line, as each is written by its own form of the document.
    for (const auto& [base, shaped] :
         std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>{
             {{"--time"}, {"--time", "--split-time", "1h", "--split-fix-loss"}},
             {{"--time"}, {"--time", "--simplify", "1m"}},
             {{"--extrude"}, {"--extrude", "--split-distance", "10km", "--simplify", "1m"}}}) {
        std::vector<std::string> a = base, b = shaped;
        a.insert(a.end(), {"-q", "-o", "-", "a.log"});
        b.insert(b.end(), {"-q", "-o", "-", "a.log"});
        const Outcome plain = ConvertInProcess(dir, a);
        const Outcome split = ConvertInProcess(dir, b);
        // Both runs must succeed first, or two failures with empty output would compare as equal.
        ASSERT_EQ(plain.exitCode, 0);
        ASSERT_EQ(split.exitCode, 0);
        // The second option of each shaped set is its first shaping option, which names the
        // failing pair.
        EXPECT_EQ(split.out, plain.out) << shaped[1];
    }
}

// A noisy walk of a few hundred fixes: the simplified document's times and positions are a
// subsequence of the full one's, line for line, that keeps its ends.
TEST(ShapedTracksTest, SimplifiedTrackIsASubsequenceOfTheTrack) {
    std::string log;
    double north = 0;
    double east = 0;
    // Sums of sines stand in for noise, so the walk is the same on each run and needs no seed.
    for (int i = 0; i < 400; ++i) {
        north += 1.2 + std::sin(i * 0.37) * 1.5;
        east += std::cos(i * 0.05) * 1.3 + std::sin(i * 1.7) * 0.8;
        char time[16];
        // One fix a second from 12:00:00: i = 399 gives 6 minutes and 39 seconds, 120639.
        std::snprintf(time, sizeof time, "12%02d%02d", i / 60, i % 60);
        char latitude[16];
        char longitude[16];
        std::snprintf(latitude, sizeof latitude, "4807.%05d", static_cast<int>(north * 0.54 + 0.5));
        std::snprintf(longitude, sizeof longitude, "01131.%05d",
                      static_cast<int>(east * 0.81 + 0.5));
        // Both sentences of a second share time and position and make one fix: the GGA brings the
        // altitude, the RMC the date that --time needs. Hence 400 fixes from 800 sentences.
        log += "$GPGGA," + std::string(time) + "," + latitude + ",N," + longitude + ",E,1,08,0.9," +
               std::to_string(500 + i % 7) + ".5,M,46.9,M,,\r\n";
        log += "$GPRMC," + std::string(time) + ",A," + latitude + ",N," + longitude +
               ",E,0.0,0.0,150326,,\r\n";
    }
    TempDir dir;
    WriteBytes(dir.File("walk.log"), log);
    // Once as a timed track and once as a line with altitudes, because the two lay out their fixes
    // differently.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--time"}, std::vector<std::string>{"--altitude", "absolute"}}) {
        std::vector<std::string> full = options, simplified = options;
        full.insert(full.end(), {"-o", "-", "walk.log"});
        simplified.insert(simplified.end(), {"--simplify", "3m", "-o", "-", "walk.log"});
        const Outcome before = ConvertInProcess(dir, full);
        const Outcome after = ConvertInProcess(dir, simplified);
        ASSERT_EQ(after.exitCode, 0) << after.err;
        // A track gives each fix two lines, a when and a gx:coord, at three tabs; a line gives it
        // one row of three numbers at four tabs. The whole line is captured, so the comparison
        // below is of the exact text.
        const std::string item = options[0] == "--time"
                                     ? "(\t\t\t<(?:when|gx:coord)>[^<]*</[^>]*>)\r\n"
                                     : "(\t\t\t\t[-\\d.]+,[-\\d.]+,[-\\d.]+)\r\n";
        const std::vector<std::string> all = AllMatches(before.out, item);
        const std::vector<std::string> kept = AllMatches(after.out, item);
        // Two lines for each of the 400 fixes in a track, one in a line. This also proves that the
        // pattern finds the full document's fixes before the simplified one is measured against
        // it.
        ASSERT_EQ(all.size(), options[0] == "--time" ? 800u : 400u);
        // Without this a simplification that dropped nothing would pass, since a list is a
        // subsequence of itself.
        ASSERT_LT(kept.size(), all.size() / 2);
        // Times and positions each in order; the ends kept.
        std::size_t next = 0;
        // Walks the full list once, taking the first equal line at or after next. Taking the
        // earliest match leaves the most lines for those still to come, so if this search fails,
        // no other choice would have succeeded.
        for (const std::string& line : kept) {
            while (next < all.size() && all[next] != line) {
                ++next;
            }
            ASSERT_LT(next, all.size()) << "not in the full track, in order: " << line;
            // Steps past the line just used, so that a line written twice needs two equal lines in
            // the full track.
            ++next;
        }
        EXPECT_EQ(kept.back(), all.back());
        // The note counts fixes, not lines, so a track's lines are halved.
        const std::size_t count = options[0] == "--time" ? kept.size() / 2 : kept.size();
        EXPECT_EQ(WithoutTrackNotes(after.err),
                  "ostrel-convert: walk.log: the simplified track keeps " + std::to_string(count) +
                      " of 400 fixes\n");
    }
}

// A budget of fixes through the command line: the path holds that many, and the note says how
// far the others lie from it.
TEST(ShapedTracksTest, MaxPointsKeepsThatManyFixes) {
    std::string log;
    for (int i = 0; i < 50; ++i) {
        char line[96];
        // Latitude grows by 0.010 minutes a fix while the odd fixes lie 0.030 minutes further
        // east: longitudes run 000, 031, 002, 033. With so many corners, ten fixes cannot follow
        // the path exactly, and the others must lie some way off.
        std::snprintf(line, sizeof line,
                      "$GPGGA,1200%02d,4807.%03d,N,01131.%03d,E,1,08,0.9,5,M,,M,,\r\n", i, i * 10,
                      (i % 2) * 30 + i);
        log += line;
    }
    TempDir dir;
    WriteBytes(dir.File("a.log"), log);
    const Outcome run = ConvertInProcess(dir, {"--max-points", "10", "-o", "-", "a.log"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The tabs before and the line break after each row pick out the path's own fixes, as points
    // keep their coordinates on one line with their tags. The 5 is the altitude given to each fix.
    EXPECT_EQ(AllMatches(run.out, "\t\t\t\t([-\\d.]+,[-\\d.]+,5)\r\n").size(), 10u);
    // The distance depends on which fixes are kept, so only its form is checked: digits, a point
    // and one decimal. regex_match must cover the whole text, so a further note would fail.
    EXPECT_TRUE(std::regex_match(
        WithoutTrackNotes(run.err),
        std::regex("ostrel-convert: a\\.log: the simplified track keeps 10 of 50 fixes, "
                   "the others within [0-9]+\\.[0-9] m of it\n")))
        << run.err;
}

// Pins the syntax of the values. A number is digits with at most one point, which may lead (.5h)
// but needs a digit beside it (.s is refused); signs, exponents, hex and spaces are refused. Units
// are in lower case and belong to their option: m is metres, so --split-time refuses 5m and wants
// min. Zero is a valid duration. The largest --max-points here, twenty nines, does not fit in 64
// bits and must be refused, not wrapped round.
TEST(ShapedTracksTest, DistancesAndDurationsNeedTheirUnits) {
    const char* const durations = "a number and its unit, s, min or h (90s, 5min, 2h)";
    const char* const distances = "a number and its unit, m or km (50m, 0.5km)";
    const struct {
        const char* option;
        const char* value;
        const char* units;  // null: taken
    } cases[] = {
        {"--split-time", "90s", nullptr},
        {"--split-time", "5min", nullptr},
        {"--split-time", "0.5h", nullptr},
        {"--split-time", ".5h", nullptr},
        {"--split-time", "0s", nullptr},
        {"--split-time", "5", durations},
        {"--split-time", "-5s", durations},
        {"--split-time", "+5s", durations},
        {"--split-time", "5 s", durations},
        {"--split-time", "5m", durations},
        {"--split-time", "5sec", durations},
        {"--split-time", "5S", durations},
        {"--split-time", "1e3s", durations},
        {"--split-time", "s", durations},
        {"--split-time", ".s", durations},
        {"--split-time", "1.2.3s", durations},
        {"--split-time", "", durations},
        {"--split-distance", "200m", nullptr},
        {"--split-distance", "1.5km", nullptr},
        {"--split-distance", "3mi", distances},
        {"--split-distance", "1 km", distances},
        {"--split-distance", "-1m", distances},
        {"--split-distance", "1K", distances},
        {"--split-distance", "inf m", distances},
        {"--simplify", "5m", nullptr},
        {"--simplify", "5", distances},
        {"--simplify", "5ft", distances},
        {"--simplify", "0x5m", distances},
        {"--max-points", "2", nullptr},
        {"--max-points", "100000", nullptr},
        {"--max-points", "1", "a whole number of fixes, 2 or more"},
        {"--max-points", "-3", "a whole number of fixes, 2 or more"},
        {"--max-points", "+5", "a whole number of fixes, 2 or more"},
        {"--max-points", "2.5", "a whole number of fixes, 2 or more"},
        {"--max-points", "99999999999999999999", "a whole number of fixes, 2 or more"},
    };
    TempDir dir;
    // Two good fixes, enough for a path, so a run with a valid value has no other reason to fail.
    WriteBytes(dir.File("a.log"), Rmc("120000") + Rmc("120001"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " '" + c.value + "'");
        // The values go in as separate arguments, so an empty one or one with a space reaches the
        // parser as it stands.
        const Outcome run = RunConvert(dir, {c.option, c.value, "-q", "-o", "-", "a.log"});
        if (c.units == nullptr) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.exitCode, 2);
        // The error is printed in spite of -q. It quotes the value as given and names the accepted
        // form.
        EXPECT_EQ(run.err, "ostrel-convert: invalid " + std::string(c.option) + " '" + c.value +
                               "': " + c.units + "\nTry 'ostrel-convert --help'.\n");
        // A refused value must stop the run before any of the document is written to standard
        // output.
        EXPECT_EQ(run.out, "");
    }
    // Without --time the document is the KML 2.0 one, which has no place for a date, so --date on
    // its own is refused. The split table has the counterpart: beside --split-time it is accepted,
    // because there the dates decide where the path is split.
    const Outcome date = RunConvert(dir, {"--date", "2026-03-15", "-o", "-", "a.log"});
    EXPECT_EQ(date.exitCode, 2);
    EXPECT_EQ(
        date.err,
        "ostrel-convert: --date dates the fixes of a KML 2.2, KMZ, GPX or GeoJSON document or of "
        "--stats, and the KML 2.0 document has no times\nTry 'ostrel-convert --help'.\n");
}

}  // namespace
