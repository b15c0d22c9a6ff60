// The dates and times of --time, case by case: each a short log, the `when` list its track
// gets, and the notes on what was left out. The table runs in this process, as the command
// line's parser, the library and the notes make them; one case runs through the program.

#include <gtest/gtest.h>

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

using testing_support::Body;
using testing_support::LineWithoutChecksum;

// Sets only the time and altitude; the designated initializers leave the other fields at their
// GgaFields defaults, so the fixes of a log differ by time alone. A GGA has no date here, so its
// day must come from an RMC in the log or from --date. Each call gives one whole line, which is
// why calls can be joined with + and the notes can be checked by line number.
std::string Gga(const std::string& time, const std::string& altitude = "545.4") {
    return LineWithoutChecksum(
        Body(testing_support::GgaFields{.time = time, .altitude = altitude}));
}

// The date is ddmmyy, so "311224" is 2024-12-31. Two-digit years from 80 belong to the 1900s and
// those up to 79 to the 2000s, as the rows for "010180" and "010179" check.
std::string Rmc(const std::string& time, const std::string& date) {
    return LineWithoutChecksum(Body(testing_support::RmcFields{.time = time, .date = date}));
}

// Rows fill these fields by position, so a new or moved field changes what each row means.
struct TimeCase {
    const char* name;
    std::string log;
    // Arguments put between the fixed ones and the log's name; an option and its value are two
    // elements.
    std::vector<std::string> options;
    // One entry for each fix kept, in track order; merged epochs count once. Whether the list is
    // empty also chooses which checks on the document run.
    std::vector<std::string> whens;  // of the track; empty: the document has no time
    // Compared whole, after WithoutTrackNotes has filtered it, so an empty string means that no
    // other note may appear.
    std::string notes;               // what standard error says
};

// The rows expect a fix without a date to land on the day that puts it nearest its neighbour, and
// an exact tie to go to the later day. The day is carried from fix to fix, not measured from the
// RMC: after 08:00 on 15 March, 20:00 is 12 hours away both ways and stays on the 15th; 04:00 is
// then 8 hours after 20:00 but 16 before it, so it falls on the 16th. Measured from 08:00 it would
// have been the 15th.
TEST(TimeRulesTest, EachLogGetsItsWhensAndNotes) {
    // Rollover rows move dates by whole spans of 1024 weeks, or 7168 days: 2003-08-18 plus one
    // span is 2023-04-03, the first such date not before 2020-01-01. With a bound of 9999-12-31
    // the shifted dates pass the last year that can be written, so both dated fixes drop out and
    // no track is left.
    const TimeCase cases[] = {
        {"midnight forward",
         Rmc("235959", "311224") + Gga("000001"),
         {},
         {"2024-12-31T23:59:59Z", "2025-01-01T00:00:01Z"},
         ""},
        {"midnight backward, GGAs before the first RMC",
         Gga("235958") + Gga("235959") + Rmc("000000", "010125"),
         {},
         {"2024-12-31T23:59:58Z", "2024-12-31T23:59:59Z", "2025-01-01T00:00:00Z"},
         ""},
        {"a day of GGAs after one RMC",
         Rmc("080000", "150326") + Gga("200000") + Gga("040000"),
         {},
         {"2026-03-15T08:00:00Z", "2026-03-15T20:00:00Z", "2026-03-16T04:00:00Z"},
         ""},
        {"an exact 12 hours takes the later day",
         Rmc("000000", "150326") + Gga("120000"),
         {},
         {"2026-03-15T00:00:00Z", "2026-03-15T12:00:00Z"},
         ""},
        {"RMCs alone",
         Rmc("120000", "150326") + Rmc("120001", "150326"),
         {},
         {"2026-03-15T12:00:00Z", "2026-03-15T12:00:01Z"},
         ""},
        {"GGA then RMC, RMC then GGA: one fix each",
         Gga("120000") + Rmc("120000", "150326") + Rmc("120001", "150326") + Gga("120001"),
         {},
         {"2026-03-15T12:00:00Z", "2026-03-15T12:00:01Z"},
         ""},
        {"duplicate epochs merge",
         Gga("120000") + Gga("120000") + Rmc("120000", "150326") + Gga("120001.00") + Gga("120001"),
         {},
         {"2026-03-15T12:00:00Z", "2026-03-15T12:00:01Z"},
         ""},
        {"year 80 is 1980",
         Rmc("120000", "010180") + Gga("120001"),
         {},
         {"1980-01-01T12:00:00Z", "1980-01-01T12:00:01Z"},
         ""},
        {"year 79 is 2079",
         Rmc("120000", "010179") + Gga("120001"),
         {},
         {"2079-01-01T12:00:00Z", "2079-01-01T12:00:01Z"},
         ""},
        {"29 February of a leap year",
         Rmc("120000", "290224") + Gga("120001"),
         {},
         {"2024-02-29T12:00:00Z", "2024-02-29T12:00:01Z"},
         ""},
        {"29 February of another year is no date",
         Rmc("120000", "290223") + Gga("120001"),
         {},
         {},
         "ostrel-convert: a.log: the document has no time: fewer than two fixes have a date "
         "and time; the log has no date, and --date gives one\n"},
        {"a bad date is no date",
         Rmc("120000", "320124") + Rmc("120001", "311324"),
         {"--date", "2026-03-15"},
         {"2026-03-15T12:00:00Z", "2026-03-15T12:00:01Z"},
         ""},
        // No XML Schema dateTime has a second 60, nor a year outside 1 to 9999.
        {"the leap second is left out",
         Rmc("235959", "311216") + Gga("235960") + Gga("000000"),
         {},
         {"2016-12-31T23:59:59Z", "2017-01-01T00:00:00Z"},
         "ostrel-convert: a.log: 1 fix at a leap second left out (line 2)\n"},
        {"--date 9999-12-31 ends at the calendar's end",
         Gga("235958") + Gga("235959") + Gga("000001"),
         {"--date", "9999-12-31"},
         {"9999-12-31T23:59:58Z", "9999-12-31T23:59:59Z"},
         "ostrel-convert: a.log: 1 fix dated before 0001-01-01 or after 9999-12-31 left out (the "
         "first on line 3)\n"},
        {"--date 0001-01-01 and a step back before it",
         Gga("000001") + Gga("235959") + Gga("000002"),
         {"--date", "0001-01-01"},
         {"0001-01-01T00:00:01Z", "0001-01-01T00:00:02Z"},
         "ostrel-convert: a.log: 1 fix dated before 0001-01-01 or after 9999-12-31 left out (the "
         "first on line 2)\n"},
        {"a rollover beyond the calendar's end",
         Rmc("120000", "150326") + Rmc("120001", "150326") +
             "+WGPSPOS:2,0,0,48.1173,11.5166,545\r\n",
         {"--not-before", "9999-12-31"},
         {},
         "ostrel-convert: a.log: the document has no time: fewer than two fixes have a date and "
         "time\nostrel-convert: a.log: 2 fixes dated before 0001-01-01 or after 9999-12-31 left "
         "out (the first on line 1)\n"},
        {"hhmmss. is that second",
         Rmc("222509.", "150626") + Gga("222509.") + Gga("222510."),
         {},
         {"2026-06-15T22:25:09Z", "2026-06-15T22:25:10Z"},
         ""},
        {"a second 60 elsewhere is no time",
         Rmc("120000", "150326") + Gga("120060") + Gga("120100"),
         {},
         {"2026-03-15T12:00:00Z", "2026-03-15T12:01:00Z"},
         "ostrel-convert: a.log: 1 fix without a date and time left out of the track (the first "
         "on line 2)\n"},
        {"fractions cut to three digits, ending zeros dropped",
         Rmc("120000.00", "150326") + Gga("120001.50") + Gga("120002.1234") + Gga("120003.120"),
         {},
         {"2026-03-15T12:00:00Z", "2026-03-15T12:00:01.5Z", "2026-03-15T12:00:02.123Z",
          "2026-03-15T12:00:03.12Z"},
         ""},
        {"--date dates a log without one, through midnight",
         Gga("235959") + Gga("000000"),
         {"--date", "2026-03-15"},
         {"2026-03-15T23:59:59Z", "2026-03-16T00:00:00Z"},
         ""},
        {"--date leaves a log with a date alone",
         Rmc("120000", "150326") + Gga("120001"),
         {"--date", "2000-01-01"},
         {"2026-03-15T12:00:00Z", "2026-03-15T12:00:01Z"},
         ""},
        {"a log without a date has no time",
         Gga("120000") + Gga("120001"),
         {},
         {},
         "ostrel-convert: a.log: the document has no time: fewer than two fixes have a date "
         "and time; the log has no date, and --date gives one\n"},
        {"with --date, no hint to give one",
         Gga("120000") + "+WGPSPOS:2,0,0,48.1173,11.5166,545\r\n",
         {"--date", "2026-03-15"},
         {},
         "ostrel-convert: a.log: the document has no time: fewer than two fixes have a date "
         "and time\n"},
        {"--not-before undoes a week rollover",
         Rmc("120000", "180803") + Gga("120001"),
         {"--not-before", "2020-01-01"},
         {"2023-04-03T12:00:00Z", "2023-04-03T12:00:01Z"},
         ""},
        {"without --not-before, no correction",
         Rmc("120000", "180803") + Gga("120001"),
         {},
         {"2003-08-18T12:00:00Z", "2003-08-18T12:00:01Z"},
         ""},
        {"time going backwards is left out",
         Rmc("120005", "150326") + Gga("120002") + Gga("120006") + Gga("120006.5"),
         {},
         {"2026-03-15T12:00:05Z", "2026-03-15T12:00:06Z", "2026-03-15T12:00:06.5Z"},
         "ostrel-convert: a.log: 1 fix not later than the fix before left out of the track (the "
         "first on line 2)\n"},
        {"a position report is a fix without time",
         Rmc("120000", "150326") + "+WGPSPOS:2,0,0,48.1173,11.5166,545\r\n" + Gga("120001"),
         {},
         {"2026-03-15T12:00:00Z", "2026-03-15T12:00:01Z"},
         "ostrel-convert: a.log: 1 fix without a date and time left out of the track (the first "
         "on line 2)\n"},
    };
    // One folder serves all rows. Each row writes a.log anew, and the name must stay the same
    // because the expected notes contain it.
    TempDir dir;
    for (const TimeCase& c : cases) {
        WriteBytes(dir.File("a.log"), c.log);
        // With "-o -" the document arrives in run.out, where the checks below search it, and the
        // notes stay apart in run.err.
        std::vector<std::string> args = {"--time", "-o", "-"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // The bare name, not the full path, keeps the temporary folder out of the notes.
        args.push_back("a.log");
        const Outcome run = ConvertInProcess(dir, args);
        // Leaving fixes out, or having no time at all, is still a success: such rows expect notes
        // together with exit code 0.
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        // The three tabs tie the match to one depth of the document, and the group in the pattern
        // yields the bare time. EXPECT rather than ASSERT lets the later rows run after a
        // mismatch.
        EXPECT_EQ(AllMatches(run.out, "\t\t\t<when>([^<]*)</when>"), c.whens) << c.name;
        EXPECT_EQ(WithoutTrackNotes(run.err), c.notes) << c.name;
        // This branch also guards front() and back() below, which need a list that isn't empty.
        if (c.whens.empty()) {
            EXPECT_EQ(run.out.find("<gx:Track>"), std::string::npos) << c.name;
            // A path without time: lines, or the point of one fix.
            EXPECT_TRUE(run.out.find("<LineString>") != std::string::npos ||
                        run.out.find("\t\t<Point>", run.out.find("The Path")) != std::string::npos)
                << c.name;
        } else {
            // A gx:Track pairs its whens and coords by position, so a fix left out must lose both;
            // unequal counts would put times on the wrong places.
            EXPECT_EQ(AllMatches(run.out, "<gx:coord>([^<]*)</gx:coord>").size(), c.whens.size())
                << c.name;
            // Comparing with a list of one element also checks that the document has a single
            // begin. In the first row it is 2024-12-31T23:59:59Z.
            EXPECT_EQ(AllMatches(run.out, "<begin>([^<]*)</begin>"),
                      std::vector<std::string>{c.whens.front()})
                << c.name;
            // The span ends at the last fix kept, not the last in the log: in the row for
            // 9999-12-31 that is 23:59:59Z, although a later line follows.
            EXPECT_EQ(AllMatches(run.out, "<end>([^<]*)</end>"),
                      std::vector<std::string>{c.whens.back()})
                << c.name;
        }
    }
}

// The program itself dates a log across midnight and tells what it left out.
TEST(TimeRulesTest, TheProgramDatesAsTheRulesSay) {
    TempDir dir;
    // 23:59:60 is left out as a leap second whatever the date, whereas the table's 12:00:60 counts
    // as no time. The fix after it must still move on to the next day.
    WriteBytes(dir.File("a.log"), Rmc("235959", "311224") + Gga("235960") + Gga("000001"));
    const Outcome run = RunConvert(dir, {"--time", "-o", "-", "a.log"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The parentheses around the list are needed: the preprocessor would otherwise split the
    // macro's arguments at the comma inside the braces.
    EXPECT_EQ(AllMatches(run.out, "\t\t\t<when>([^<]*)</when>"),
              (std::vector<std::string>{"2024-12-31T23:59:59Z", "2025-01-01T00:00:01Z"}));
    // The same wording as in the table's leap second row, here from the program's own standard
    // error.
    EXPECT_EQ(WithoutTrackNotes(run.err),
              "ostrel-convert: a.log: 1 fix at a leap second left out (line 2)\n");
}

}  // namespace
