// What the receiver said besides GGA and RMC, read into the fixes: short logs, each with the
// points its GPX document gets (the GPX shows every value a fix keeps). In this process, as the
// command line's parser, the library and the notes make them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "convert/documents/DataFields.h"
#include "convert/documents/DataValues.h"
#include "convert/track/FixData.h"
#include "tests/ConvertProcess.h"
#include "tests/InProcessRun.h"
#include "tests/TestFiles.h"

namespace {

using testing_support::AllMatches;
using testing_support::ConvertInProcess;
using testing_support::Outcome;
using testing_support::TempDir;
using testing_support::WithoutStatisticsNote;
using testing_support::WithoutTrackNotes;
using testing_support::WriteBytes;

// Every trkpt of the GPX document of `log` with `options`, without its tags.
std::vector<std::string> Points(const std::string& log, std::vector<std::string> options = {}) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), log);
    options.insert(options.end(), {"-q", "--gpx", "-o", "-", "a.log"});
    const Outcome run = ConvertInProcess(dir, options);
    // A failed run is reported here but does not stop the helper, so the caller's comparison then
    // fails as well.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The pattern stops at the first CR, so a point is found only when it stands on one line. The
    // match begins after the element's name, which is why the expected points start with lat.
    return AllMatches(run.out, "\t\t\t<trkpt ([^\r]*)</trkpt>\r\n");
}

// The sentences go in without checksums, each ended by CR LF, so the n-th sentence is line n of
// the log.
std::string Lines(const std::vector<std::string>& sentences) {
    std::string log;
    for (const std::string& sentence : sentences) {
        log += sentence + "\r\n";
    }
    return log;
}

// 4807.038 is 48 degrees and 7.038 minutes, 48 + 7.038 / 60 = 48.1173; 01131.000 is 11 + 31 / 60 =
// 11.51666666667. The bracket at the end closes the opening tag, so the elements of a case can
// follow directly.
const std::string kPoint = "lat=\"48.11730000000\" lon=\"11.51666666667\">";
// 22.4 knots are 22.4 * 1852 / 3600 = 11.5236 m/s, printed as 11.524. The VTG's 41.5 km/h would
// give 11.528, so this text also shows that the knots are the value used.
const std::string kGpxSpeedCourse =
    "<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>11.524</gpxtpx:speed>"
    "<gpxtpx:course>84.4</gpxtpx:course></gpxtpx:TrackPointExtension></extensions>";

// Each case is one log compared with the whole text of its points, so an element too many fails as
// surely as one missing or out of order.
TEST(ReceiverDataTest, EachSentenceGivesItsValuesToItsEpoch) {
    const std::string gga = "$GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,1.5,0031";
    const std::string rmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W";
    const std::string vtg = "$GPVTG,084.4,T,087.5,M,022.4,N,041.5,K";
    // The last three values are PDOP 2.5, HDOP 1.3 and VDOP 2.1. The 1.3 appears in no expected
    // point, as each case that keeps this GSA has a GGA with 0.9.
    const std::string gsa = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1";
    // Nothing of the GSV shows in the points; it must only leave the epoch around it whole.
    const std::string gsv = "$GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45";
    const std::string gll = "$GPGLL,4807.038,N,01131.000,E,123519,A";
    const std::string gst = "$GPGST,123519,0.006,0.023,0.020,273.6,0.023,0.020,0.031";
    // The variation of 3.1 degrees west becomes 360 - 3.1 = 356.9. Leading zeros go, so 08
    // satellites print as 8 and station 0031 as 31. The fix is dgps from the GGA's quality 2,
    // although the GSA says 3D.
    const std::string all = kPoint +
                            "<ele>545.4</ele><time>1994-03-23T12:35:19Z</time>"
                            "<magvar>356.9</magvar><geoidheight>46.9</geoidheight>"
                            "<fix>dgps</fix><sat>8</sat><hdop>0.9</hdop><vdop>2.1</vdop>"
                            "<pdop>2.5</pdop><ageofdgpsdata>1.5</ageofdgpsdata>"
                            "<dgpsid>31</dgpsid>" +
                            kGpxSpeedCourse;
    struct Case {
        const char* what;
        std::vector<std::string> sentences;
        std::vector<std::string> points;
    };
    // The first two cases hold the same values in another order and must give the same point. VTG
    // and GSA have no time of their own and join the epoch of the timed sentence before them.
    // Where a speed comes only in km/h, 36.0 / 3.6 gives 10 m/s. A satellite count of 0 is a value
    // and is printed. In the last case quality 9, 1e2 satellites, HDOP -0.9, geoid height 4.6.9,
    // age x and station 2000 each vanish alone, while the height beside them stays.
    const std::vector<Case> cases = {
        {"RMC VTG GGA GSA GSV GLL", {rmc, vtg, gga, gsa, gsv, gll}, {all}},
        {"GGA GSA GSV RMC VTG", {gga, gsa, gsv, rmc, vtg}, {all}},
        {"a VTG or GSA before any timed sentence is skipped",
         {vtg, gsa, rmc},
         {kPoint + "<time>1994-03-23T12:35:19Z</time><magvar>356.9</magvar>" + kGpxSpeedCourse}},
        {"a GGA's HDOP comes before the GSA's; its 3D fix yields to DGPS",
         {gga, gsa},
         {kPoint + "<ele>545.4</ele><time>1994-03-23T12:35:19Z</time>"
                   "<geoidheight>46.9</geoidheight><fix>dgps</fix><sat>8</sat><hdop>0.9</hdop>"
                   "<vdop>2.1</vdop><pdop>2.5</pdop><ageofdgpsdata>1.5</ageofdgpsdata>"
                   "<dgpsid>31</dgpsid>"}},
        {"a VTG without its letters",
         {"$GPRMC,123519,A,4807.038,N,01131.000,E,,,230394,,", "$GPVTG,084.4,087.5,022.4,041.5"},
         {kPoint + "<time>1994-03-23T12:35:19Z</time>" + kGpxSpeedCourse}},
        {"a VTG's speed in km/h alone",
         {"$GPRMC,123519,A,4807.038,N,01131.000,E,,,230394,,", "$GPVTG,,T,,M,,N,036.0,K"},
         {kPoint + "<time>1994-03-23T12:35:19Z</time><extensions><gpxtpx:TrackPointExtension>"
                   "<gpxtpx:speed>10</gpxtpx:speed></gpxtpx:TrackPointExtension></extensions>"}},
        {"a GST's errors need a document that shows them",
         {gll, gst},
         {kPoint + "<time>1994-03-23T12:35:19Z</time>"}},
        {"GLL status V is no fix", {"$GPGLL,4807.038,N,01131.000,E,123519,V", gst}, {}},
        {"GNS alone gives the track, its height and data",
         {"$GPGNS,123519,4807.038,N,01131.000,E,AN,08,0.9,545.4,46.9,,",
          "$GPZDA,123519,23,03,1994,00,00"},
         {kPoint + "<ele>545.4</ele><time>1994-03-23T12:35:19Z</time>"
                   "<geoidheight>46.9</geoidheight><sat>8</sat><hdop>0.9</hdop>"}},
        {"a GNS of no fix is still a position, as a GGA of quality 0 is",
         {"$GPGNS,123519,4807.038,N,01131.000,E,NN,00,,,,,", "$GPZDA,123519,23,03,1994,00,00"},
         {kPoint + "<time>1994-03-23T12:35:19Z</time><sat>0</sat>"}},
        {"the GGA's position before the RMC's",
         {"$GPRMC,123519,A,4907.038,N,01131.000,E,,,230394,,", gga},
         {kPoint + "<ele>545.4</ele><time>1994-03-23T12:35:19Z</time>"
                   "<geoidheight>46.9</geoidheight><fix>dgps</fix><sat>8</sat><hdop>0.9</hdop>"
                   "<ageofdgpsdata>1.5</ageofdgpsdata><dgpsid>31</dgpsid>"}},
        {"values that are not plain decimals are none",
         {"$GPGGA,123519,4807.038,N,01131.000,E,9,1e2,-0.9,545.4,M,4.6.9,M,x,2000",
          "$GPZDA,123519,23,03,1994,00,00"},
         {kPoint + "<ele>545.4</ele><time>1994-03-23T12:35:19Z</time>"}},
    };
    for (const Case& c : cases) {
        // The date is for the cases with only a GGA or GLL, which have none of their own. The RMC
        // and ZDA sentences name the same day, so the option never contradicts them.
        EXPECT_EQ(Points(Lines(c.sentences), {"--date", "1994-03-23"}), c.points) << c.what;
    }
}

// ZDA dates the fixes of a log without RMC: in its epoch, and, from an epoch of its own that has
// no position, the fixes either side (across midnight too).
TEST(ReceiverDataTest, ZdaDatesALogWithoutRmc) {
    // Only the time varies. A GGA has no date and these runs get no --date, so a date in the
    // result has to come from another sentence of the log.
    const auto gga = [](const char* time) {
        return "$GPGGA," + std::string(time) + ",4807.038,N,01131.000,E,1,08,0.9,5,M,,M,,";
    };
    // The text after the opening tag, 6 characters long, is cut to the 20 of a time such as
    // 2026-12-31T23:59:59Z. A point without a time gives an empty string, so an undated fix shows
    // as a mismatch instead of being passed over.
    const auto times = [](const std::vector<std::string>& points) {
        std::vector<std::string> found;
        for (const std::string& point : points) {
            const std::size_t at = point.find("<time>");
            found.push_back(at == std::string::npos ? "" : point.substr(at + 6, 20));
        }
        return found;
    };
    // The ZDA shares the epoch of the first fix and dates it 31 December. The two fixes after it
    // have smaller times of day, which means midnight has passed, so they get 1 January of the
    // next year.
    EXPECT_EQ(times(Points(Lines({gga("235959"), "$GPZDA,235959,31,12,2026,00,00", gga("000000"),
                                  gga("000001")}))),
              (std::vector<std::string>{"2026-12-31T23:59:59Z", "2027-01-01T00:00:00Z",
                                        "2027-01-01T00:00:01Z"}));
    // An epoch split by a ZDA of another fraction: no fix of its own, but its date.
    EXPECT_EQ(times(Points(Lines(
                  {gga("235959.00"), "$GPZDA,235959.50,31,12,2026,00,00", gga("000000.00")}))),
              (std::vector<std::string>{"2026-12-31T23:59:59Z", "2027-01-01T00:00:00Z"}));
    // A ZDA date yields to an RMC's of its epoch; a ZDA's year is taken as written.
    EXPECT_EQ(times(Points(Lines({"$GPZDA,120000,01,01,1999,00,00",
                                  "$GPRMC,120000,A,4807.038,N,01131.000,E,,,150326,,"}))),
              (std::vector<std::string>{"2026-03-15T12:00:00Z"}));
    // Here no RMC competes, so the ZDA's four-digit year stands: 1999 stays 1999.
    EXPECT_EQ(times(Points(Lines({gga("120000"), "$GPZDA,120000,01,01,1999,00,00"}))),
              (std::vector<std::string>{"1999-01-01T12:00:00Z"}));
}

// The packed decimals keep what the receiver wrote while it fits, and round what does not.
TEST(ReceiverDataTest, PackedDecimalsKeepTheDigitsWritten) {
    struct Case {
        const char* text;
        const char* kept;  // nullptr: none
    };
    // The digits without the point may reach 16383, the most that 14 bits hold, with at most three
    // decimals. 1.2345 is rounded to 1.235 although 12345 would fit. 163.835 would need 163835,
    // and 163.84 would need 16384, so it falls back to one decimal, 163.8. A whole number past
    // 16383 has no decimal left to give up and is none. The zero that ends 084.40 is kept, as it
    // was written.
    for (const Case& c : std::vector<Case>{{"0.9", "0.9"},
                                           {"084.40", "84.40"},
                                           {".5", "0.5"},
                                           {"99.99", "99.99"},
                                           {"1.2345", "1.235"},
                                           {"163.835", "163.8"},  // 163.84 does not fit
                                           {"16383", "16383"},
                                           {"16384", nullptr},
                                           {"-1", nullptr},
                                           {"+1", nullptr},
                                           {"1e2", nullptr},
                                           {"", nullptr},
                                           {".", nullptr}}) {
        const convert::Decimal16 value = convert::Decimal16::Read(c.text);
        char text[16];
        // Format writes into the buffer and returns the length, from which the string is made; no
        // terminating zero is relied on. The word in brackets stands for no value on both sides,
        // so a null pointer never reaches a string.
        EXPECT_EQ(value.Has() ? std::string(text, value.Format(text)) : "(none)",
                  c.kept != nullptr ? c.kept : "(none)")
            << c.text;
    }
    // With a sign the digits reach only 8191, one bit fewer. A plus sign is read here but refused
    // by the unsigned type above, and a zero loses its minus.
    for (const Case& c : std::vector<Case>{{"-34.2", "-34.2"},
                                           {"+46.9", "46.9"},
                                           {"-0.0", "0.0"},
                                           {"-8191", "-8191"},
                                           {"-8192", nullptr}}) {
        const convert::SignedDecimal16 value = convert::SignedDecimal16::Read(c.text);
        char text[16];
        EXPECT_EQ(value.Has() ? std::string(text, value.Format(text)) : "(none)",
                  c.kept != nullptr ? c.kept : "(none)")
            << c.text;
    }
}

// A rounded value prints as the fixed-format print of the rounded number does, without the
// zeros that end its fraction.
TEST(ReceiverDataTest, RoundedValuesPrintAsAFixedPrintDoes) {
    // The plain but slower way to the same text: scale, round, scale back, print, trim. For
    // example 11.5277 to two decimals becomes 1152.77, then 1153, then 11.53; 0.1 to three
    // decimals prints as 0.100 and is trimmed to 0.1.
    const auto reference = [](double value, int decimals) {
        const double scale = std::pow(10.0, decimals);
        double rounded = std::round(value * scale) / scale;
        // Negative zero equals 0 as well, so this takes its sign away. Without it -0.0004 to three
        // decimals would print as -0.000 and be trimmed to -0.
        if (rounded == 0) {
            rounded = 0;
        }
        char text[400];
        std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
        std::string printed = text;
        // Without decimals there is no point to stop the trimming, and 10 would become 1. With
        // them the trimming ends at the point at the latest: 10.000 becomes 10. and then 10.
        if (decimals > 0) {
            printed.erase(printed.find_last_not_of('0') + 1);
            if (printed.back() == '.') {
                printed.pop_back();
            }
        }
        return printed;
    };
    // Chosen for their edges: both zeros, values that round to zero from either side, the half
    // step at three decimals, a carry into the whole part (99.9995 to two decimals is 100), and
    // whole parts beyond 32 bits.
    std::vector<double> values = {0,       -0.0,       0.0004,  -0.0004, 0.0005,         -0.0005,
                                  11.5237, 41.5 / 3.6, 99.9995, 0.1,     123456.7890123, 4.5e9,
                                  -4.5e9};
    // The seed is fixed, so a failing value comes up again on the next run.
    std::mt19937 random(20270104);
    std::uniform_real_distribution<double> spread(-2000, 2000);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(spread(random));
    }
    for (const double value : values) {
        for (int decimals = 0; decimals <= 6; ++decimals) {
            char text[32];
            // This stops at the first difference; 20013 values at seven precisions could otherwise
            // report 140091 of them.
            ASSERT_EQ(std::string(text, convert::FormatRounded(value, decimals, text)),
                      reference(value, decimals))
                << value << " to " << decimals;
        }
    }
    // Far beyond: a number still, that reads back, in its 32 bytes.
    for (const double value : {1e300, -1.7976931348623157e308, 4.6e21}) {
        // Printed in full, 1e300 has 301 digits and could not fit here. The test therefore leaves
        // the form of the text open and asks only that reading it back gives exactly the same
        // double.
        char text[32];
        const std::string printed(text, convert::FormatRounded(value, 3, text));
        EXPECT_EQ(std::strtod(printed.c_str(), nullptr), value) << printed;
    }
}

// A field is carried exactly where its value is written.
TEST(ReceiverDataTest, AFieldIsCarriedWhereItsValueIsWritten) {
    using convert::FixData;
    // The entries must stand in the order of kDataFields, because the index of an entry is taken
    // both as the row and as the bit of its field. Satellites, quality and station are set to 0 on
    // purpose: a zero that was received counts as a value, not as an absent one.
    const std::vector<void (*)(FixData&)> setOne = {
        [](FixData& d) { d.speed = convert::Decimal32::Read("1.5"); },
        [](FixData& d) { d.course = convert::Decimal32::Read("84.4"); },
        [](FixData& d) { d.hdop = convert::Decimal16::Read("0.9"); },
        [](FixData& d) { d.vdop = convert::Decimal16::Read("2.1"); },
        [](FixData& d) { d.pdop = convert::Decimal16::Read("2.5"); },
        [](FixData& d) { d.satellites = 0; },
        [](FixData& d) { d.quality = 0; },
        [](FixData& d) { d.fixType = 1; },
        [](FixData& d) { d.geoidSeparation = convert::SignedDecimal16::Read("-34.2"); },
        [](FixData& d) { d.magneticVariation = convert::SignedDecimal16::Read("3.1"); },
        [](FixData& d) { d.dgpsAge = convert::Decimal16::Read("1.5"); },
        [](FixData& d) { d.dgpsStation = 0; },
        [](FixData& d) { d.latitudeError = convert::Decimal16::Read("0.023"); },
        [](FixData& d) { d.longitudeError = convert::Decimal16::Read("0.020"); },
        [](FixData& d) { d.altitudeError = convert::Decimal16::Read("0.031"); },
    };
    // A field added to the table without an entry here stops the test, rather than going
    // unchecked.
    ASSERT_EQ(setOne.size(), convert::kDataFields.size());
    // An untouched FixData must report no field, or the single bits expected below would mean
    // nothing.
    EXPECT_EQ(convert::FieldsOf(FixData()), 0u);
    for (std::size_t field = 0; field < setOne.size(); ++field) {
        FixData data;
        setOne[field](data);
        // The bit is the row's index: HDOP, at index 2, gives 1 << 2 = 4 and no other bit.
        EXPECT_EQ(convert::FieldsOf(data), std::uint32_t{1} << field) << field;
        for (std::size_t row = 0; row < convert::kDataFields.size(); ++row) {
            char text[32];
            // A row's format returns the length it wrote, 0 for a value that is absent. With one
            // field set, its own row must write something and the other 14 nothing, so a row that
            // reads the wrong member is caught.
            EXPECT_EQ(convert::kDataFields[row].format(data, convert::SpeedUnit::KilometresPerHour,
                                                       text) != 0,
                      row == field)
                << convert::kDataFields[row].name << " with " << field;
        }
    }
}

}  // namespace

namespace {

// A drive of RMC, VTG, GGA and GSA sentences, a second apart, its speed rising.
std::string Drive(int seconds) {
    std::string log;
    for (int i = 0; i < seconds; ++i) {
        char time[16];
        char lat[16];
        // Second 75 becomes 120115. The minutes have two digits, so the times are valid for less
        // than an hour of driving.
        std::snprintf(time, sizeof time, "12%02d%02d", i / 60, i % 60);
        // The decimals run from 038 to at most 937 and so keep to three digits. Each second adds
        // 0.007 minutes of latitude, about 13 m, until the remainder wraps: from second 128 to 129
        // they go from 934 back to 041, a jump of about 1.65 km.
        std::snprintf(lat, sizeof lat, "4807.%03d", 38 + i * 7 % 900);
        // The speed climbs from 10.5 to 26.5 knots and starts again every 17 seconds, so the first
        // fix has 10.5.
        const std::string speed = std::to_string(10 + i % 17) + ".5";
        log += "$GPRMC," + std::string(time) + ",A," + lat + ",N,01131.000,E," + speed +
               ",084.4,150326,,\r\n";
        log += "$GPVTG,084.4,T,,M," + speed + ",N,,K\r\n";
        log += "$GPGGA," + std::string(time) + "," + lat + ",N,01131.000,E,1,0" +
               std::to_string(5 + i % 4) + ",1.2,545.4,M,46.9,M,,\r\n";
        // Seconds 0, 5, 10 and so on have no GSA, so their fixes lack PDOP, VDOP and fix type.
        // These gaps are what could make an array shorter than the times.
        if (i % 5 != 0) {
            log += "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1\r\n";  // not in every epoch
        }
    }
    return log;
}

// The texts between each `open` and the `close` after it (std::regex would recurse too deep).
std::vector<std::string> Between(const std::string& text, const std::string& open,
                                 const std::string& close) {
    std::vector<std::string> found;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        // If the closing text is missing, end is npos: the rest of the text is taken, and the next
        // search from npos finds nothing and ends the loop. Otherwise the search goes on from the
        // closing text, so the texts found never overlap.
        const std::size_t end = text.find(close, at + open.size());
        found.push_back(text.substr(at + open.size(), end - at - open.size()));
        at = end;
    }
    return found;
}

// Counts occurrences that do not overlap, as Between goes on behind each one it has found.
std::size_t Count(const std::string& text, const std::string& what) {
    return Between(text, what, "").size();
}

// Every array of every track holds exactly one value for each of the track's times, through
// splits, simplification and a budget of fixes.
TEST(ReceiverDataTest, EveryArrayHasAValueForEachTime) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), Drive(300));
    // Each set of options changes which fixes a track holds, and the values have to follow the
    // same choice. The fixes lie about 13 m apart, beyond the 10 m of the second set, and the last
    // set brings 300 fixes down to a budget of 17.
    for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
             {"--time"},
             {"--time", "--split-time", "1s", "--split-distance", "10m"},
             {"--time", "--simplify", "3m"},
             {"--time", "--max-points", "17", "--speed-unit", "mph"}}) {
        std::vector<std::string> args = options;
        args.insert(args.end(), {"-q", "-o", "-", "a.log"});
        const Outcome run = ConvertInProcess(dir, args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> tracks = Between(run.out, "<gx:Track>", "</gx:Track>");
        // Without a track the loop below would check nothing and the test would pass.
        ASSERT_FALSE(tracks.empty()) << options.back();
        for (const std::string& track : tracks) {
            const std::size_t times = Count(track, "<when>");
            // Nine of the 15 fields appear. The log leaves the magnetic variation and the DGPS age
            // and station empty and has no GST for the three errors, and a field that no fix
            // carries gets no array.
            const std::vector<std::string> arrays =
                Between(track, "<gx:SimpleArrayData", "</gx:SimpleArrayData>");
            // speed, course, hdop, vdop, pdop, satellites, fix, fixtype, geoid
            ASSERT_EQ(arrays.size(), 9u) << options.back();
            for (const std::string& array : arrays) {
                // A fix without the value must still have its element. If it were left out, every
                // later value would move to an earlier time.
                EXPECT_EQ(Count(array, "<gx:value>"), times) << options.back();
            }
        }
    }
}

// --data chooses the arrays; none of them is the document without the receiver's data.
TEST(ReceiverDataTest, DataChoosesTheArraysAndNoneLeavesThemOut) {
    TempDir dir;
    WriteBytes(dir.File("a.log"), Drive(20));
    // Gives the whole document for the options, so that two runs can be compared byte for byte.
    const auto document = [&dir](std::vector<std::string> options) {
        options.insert(options.end(), {"--time", "-q", "-o", "-", "a.log"});
        const Outcome run = ConvertInProcess(dir, options);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    };
    const std::string all = document({});
    const std::string some = document({"--data", "satellites,speed", "--speed-unit", "kn"});
    // The names were asked for as satellites, speed but come out as speed, satellites: the
    // document keeps its own order, not that of the option.
    EXPECT_EQ(AllMatches(some, "<gx:SimpleArrayField name=\"([a-z]+)\""),
              (std::vector<std::string>{"speed", "satellites"}));
    EXPECT_NE(some.find("<displayName>Speed (kn)</displayName>"), std::string::npos);
    EXPECT_NE(some.find("<gx:value>10.5</gx:value>"), std::string::npos);   // as written
    EXPECT_NE(all.find("<gx:value>19.446</gx:value>"), std::string::npos);  // 10.5 kn in km/h
    // Without the data, the document is the one of the track alone.
    std::string plain = all;
    // Takes out the schema with its line end: the closing tag has 9 characters, and CR LF makes
    // 11. What is left must match exactly, so the tab before the opening tag goes too.
    plain.erase(plain.find("\t<Schema"),
                plain.find("</Schema>\r\n") + 11 - plain.find("\t<Schema"));
    // Only the first such block is removed, which is enough because 20 seconds of this drive give
    // a single track. The search for the end starts at the block itself, and 17 is the closing
    // tag's 15 characters and CR LF.
    const std::size_t data = plain.find("\t\t\t<ExtendedData>");
    plain.erase(data, plain.find("</ExtendedData>\r\n", data) + 17 - data);
    EXPECT_EQ(document({"--data", "none"}), plain);
    // They are the track's options.
    for (const char* option : {"--data", "--speed-unit"}) {
        // Each option gets a value that is good in itself, and --time is left out, so the refusal
        // is about the missing --time and not about the value.
        const Outcome run = ConvertInProcess(
            dir, {option, option == std::string("--data") ? "speed" : "m/s", "a.log"});
        EXPECT_EQ(run.exitCode, 2) << option;
        EXPECT_NE(run.err.find(std::string(option) + " is for the track in time of --time"),
                  std::string::npos)
            << run.err;
    }
    // With --time present the values themselves are refused: the comma at the end leaves an empty
    // name, and ft/s in the next line is not a unit the option takes.
    EXPECT_EQ(ConvertInProcess(dir, {"--time", "--data", "speed,", "a.log"}).exitCode, 2);
    EXPECT_EQ(ConvertInProcess(dir, {"--time", "--speed-unit", "ft/s", "a.log"}).exitCode, 2);
}

}  // namespace

namespace {

// The filters leave out what they refuse before the path is split, and say how many and where.
TEST(ReceiverDataTest, FiltersLeaveOutWhatTheyRefuse) {
    // A fix a second, 18.5 m apart (66.6 km/h), with its satellites and HDOP.
    const auto gga = [](int second, int latitudeThousandths, const char* satellites,
                        const char* hdop) {
        char line[128];
        // Both numbers have to keep to their width, the second below 60 and the thousandths of a
        // minute below 1000. One thousandth is about 1.85 m, which the speeds in the cases are
        // worked out from.
        std::snprintf(line, sizeof line, "$GPGGA,1200%02d,4807.%03d,N,01131.000,E,1,%s,%s,5,M,,M,,",
                      second, latitudeThousandths, satellites, hdop);
        return std::string(line);
    };
    // A limit is itself allowed: HDOP 2 passes --max-hdop 2, and 5 satellites pass
    // --min-satellites 5. A fix without the value is kept, as there is nothing to compare.
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::vector<std::string> sentences;
        std::vector<int> kept;  // the seconds of the fixes kept
        std::string note;
    };
    // A fix goes only if it is both reached and left too fast. In the third case second 6 is
    // compared with second 4, the last one kept: 60 thousandths, 111 m in 2 s, is 200 km/h, and it
    // is left at 200 km/h too, so it goes. Second 7 is 56 m from second 4 after 3 s, 67 km/h, and
    // stays. In the last case second 10 is reached at 600 km/h but left at 67, so it stays; the
    // first fix is never reached and the last never left.
    const std::vector<Case> cases = {
        {"HDOP",
         {"--max-hdop", "2"},
         {gga(0, 0, "08", "0.9"), gga(1, 10, "08", "2.1"), gga(2, 20, "08", ""),
          gga(3, 30, "08", "2")},
         {0, 2, 3},
         "1 fix with an HDOP above --max-hdop left out (the first on line 2)"},
        {"satellites",
         {"--min-satellites", "5"},
         {gga(0, 0, "04", "0.9"), gga(1, 10, "", "0.9"), gga(2, 20, "05", "0.9"),
          gga(3, 30, "03", "0.9")},
         {1, 2},
         "2 fixes of fewer satellites than --min-satellites left out (the first on line 1)"},
        {"a spike, and spikes in a row, each compared again with the fix kept before",
         {"--max-speed", "100km/h"},
         {gga(0, 0, "08", "0.9"), gga(1, 10, "08", "0.9"), gga(2, 900, "08", "0.9"),
          gga(3, 30, "08", "0.9"), gga(4, 40, "08", "0.9"), gga(5, 800, "08", "0.9"),
          gga(6, 100, "08", "0.9"), gga(7, 70, "08", "0.9")},
         {0, 1, 3, 4, 7},
         "3 fixes reached and left faster than --max-speed left out (the first on line 3)"},
        {"no spike at the ends, nor one reached slowly",
         {"--max-speed", "100km/h"},
         {gga(0, 900, "08", "0.9"), gga(10, 0, "08", "0.9"), gga(11, 10, "08", "0.9"),
          gga(12, 900, "08", "0.9")},
         {0, 10, 11, 12},
         ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteBytes(dir.File("a.log"), Lines(c.sentences));
        std::vector<std::string> args = c.options;
        // There is no -q here, because the note about the fixes left out is part of what is
        // checked. The date is needed as a GGA has none.
        args.insert(args.end(), {"--time", "--date", "2026-03-15", "-o", "-", "a.log"});
        const Outcome run = ConvertInProcess(dir, args);
        ASSERT_EQ(run.exitCode, 0) << c.what << run.err;
        std::vector<std::string> expected;
        for (const int second : c.kept) {
            char when[32];
            std::snprintf(when, sizeof when, "2026-03-15T12:00:%02dZ", second);
            expected.push_back(when);
        }
        EXPECT_EQ(AllMatches(run.out, "\t\t\t<when>([^<]*)</when>"), expected) << c.what;
        // Other notes on the track are taken off first, so an empty expectation means that the
        // filters said nothing at all.
        EXPECT_EQ(WithoutTrackNotes(run.err),
                  c.note.empty() ? "" : "ostrel-convert: a.log: " + c.note + "\n")
            << c.what;
    }
    TempDir dir;
    WriteBytes(dir.File("a.log"), gga(0, 0, "08", "0.9"));
    // The log is good and the output is named, so what is refused is the pairing of the two
    // options.
    const Outcome follow =
        ConvertInProcess(dir, {"--follow", "--max-speed", "100km/h", "-o", "x.kml", "a.log"});
    EXPECT_EQ(follow.exitCode, 2);
    EXPECT_NE(follow.err.find("--max-speed is for a whole log, not for --follow"),
              std::string::npos)
        << follow.err;
}

}  // namespace

namespace {

// The notes say what the fixes carried and from which sentences, and what the epochs without a
// position did.
TEST(ReceiverDataTest, NotesSayWhatTheLogCarried) {
    TempDir dir;
    // Four epochs, of which two have a position: 23:59:59 from the RMC and 00:00:00 from the GGA.
    // The ZDA, half a second after the first, and the GST at 00:00:01 stand alone and give no fix,
    // and only the ZDA has a date to pass on.
    WriteBytes(dir.File("a.log"),
               Lines({"$GPRMC,235959,A,4807.038,N,01131.000,E,022.4,084.4,311226,,",
                      "$GPVTG,084.4,T,,M,022.4,N,041.5,K", "$GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1",
                      "$GPZDA,235959.50,31,12,2026,00,00",
                      "$GPGGA,000000,4807.038,N,01131.000,E,1,08,0.9,5,M,,M,,",
                      "$GPGST,000001,0.006,0.023,0.020,273.6,0.023,0.020,0.031"}));
    const Outcome run = ConvertInProcess(dir, {"--gpx", "-o", "-", "a.log"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // VTG is not among the sources, although the log has one, because the RMC of the same epoch
    // already gave speed and course. The fix type and the PDOP and VDOP come from the GSA, the
    // satellites and the quality from the GGA.
    EXPECT_EQ(WithoutStatisticsNote(run.err),
              "ostrel-convert: a.log: the fixes carry speed, course, HDOP, VDOP, PDOP, "
              "satellites, fix quality and fix type (from RMC, GSA, GGA)\n"
              "ostrel-convert: a.log: 2 epochs of ZDA or GST without a position gave no fix; 1 "
              "of them dated the fixes beside it\n");
    // The KML 2.0 document reads GGA and RMC alone, and says nothing of them.
    EXPECT_EQ(ConvertInProcess(dir, {"-o", "-", "a.log"}).err, "");
}

}  // namespace
