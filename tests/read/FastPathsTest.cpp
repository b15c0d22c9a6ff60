// The conversion's fast paths against the references they stand in for, on random inputs and
// on the fuzzers' seed corpus: the line scan and the split of a padded log, and the coordinate
// line formed without its template.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "convert/base/CopyBytes.h"
#include "convert/documents/Kml22Templates.h"
#include "convert/documents/KmlCoordinates.h"
#include "convert/documents/KmlTemplates.h"
#include "convert/encode/FormatFragment.h"
#include "convert/read/LineScan.h"
#include "convert/read/ReadLog.h"
#include "convert/read/SplitSentence.h"
#include "tests/support/TestFiles.h"

namespace {

// A random line of the bytes a sentence is made of, with now and then any byte at all.
std::string RandomLine(std::mt19937& random) {
    static constexpr char kBytes[] = "$GPRMCGA,,,,,*.0123456789NSEW\r\n";
    std::string line;
    const std::size_t length = random() % 120;
    for (std::size_t i = 0; i < length; ++i) {
        line += random() % 16 == 0 ? static_cast<char>(random() % 256)
                                   : kBytes[random() % (sizeof kBytes - 1)];
    }
    return line;
}

// The table's texts after a split: the fields, then "#" and "", as C strings.
std::vector<std::string> Texts(const SentenceFieldTable& fields, int n) {
    std::vector<std::string> texts;
    for (int i = 0; n >= 0 && i < n + 2; ++i) {
        texts.emplace_back(fields.slot[i]);
    }
    return texts;
}

void ExpectSameSplit(const std::string& line) {
    // The line as the log's buffer holds it: its padding after it.
    std::vector<char> padded(line.begin(), line.end());
    padded.resize(line.size() + convert::kLogPadding, '\0');
    SentenceFieldTable reference;
    SentenceFieldTable fast;
    const int n = convert::SplitSentence(reference, line.c_str());
    ASSERT_EQ(convert::SplitPaddedSentence(fast, padded.data()), n) << line;
    EXPECT_EQ(Texts(fast, n), Texts(reference, n)) << line;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(fast.length[i], std::strlen(fast.slot[i])) << line;
        EXPECT_EQ(reference.length[i], std::strlen(reference.slot[i])) << line;
    }
}

// Every line of random logs, as the run scans them one after another, against the reference
// scan from each line's start.
TEST(FastPathsTest, TheLineCursorFindsTheReferencesLineEnds) {
    std::mt19937 random(20261218);
    for (int i = 0; i < 20000; ++i) {
        std::string log;
        for (std::size_t lines = random() % 12; lines > 0; --lines) {
            log += RandomLine(random);
        }
        std::vector<char> padded(log.begin(), log.end());
        padded.resize(log.size() + convert::kLogPadding, '\0');
        const auto size = static_cast<DWORD>(log.size());
        convert::LineCursor cursor(padded.data(), size);
        for (DWORD position = 0; position < size;) {
            const DWORD length = cursor.NextLength(position);
            ASSERT_EQ(length, convert::LineLength(log.data() + position, size - position))
                << log.substr(position);
            position += length;
        }
    }
}

TEST(FastPathsTest, ThePaddedSplitGivesTheReferenceFields) {
    std::mt19937 random(20261217);
    for (int i = 0; i < 200000; ++i) {
        ExpectSameSplit(RandomLine(random));
    }
    const std::filesystem::path corpus = std::filesystem::path(OSTREL_SOURCE_DIR) / "fuzz/corpus";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string bytes = testing_support::ReadBytes(entry.path().string());
        // Each line of a log, and the whole of a split seed.
        ExpectSameSplit(bytes.substr(0, bytes.find('\0')));
        for (std::size_t begin = 0; begin < bytes.size();) {
            std::size_t end = bytes.find_first_of("\r\n", begin);
            end = end == std::string::npos ? bytes.size() : end + 1;
            const std::string line = bytes.substr(begin, end - begin);
            ExpectSameSplit(line.substr(0, line.find('\0')));
            begin = end;
        }
    }
}

TEST(FastPathsTest, TheCoordinateLineIsTheTemplatesLine) {
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> degrees(-180.0, 180.0);
    std::uniform_real_distribution<double> exponent(-30.0, 300.0);
    const std::string heights[] = {
        "0", "545.4", "", "-12.5", "a&b<c", "]]>", "\xe9t\xe9", "\xc3\xa9", std::string(600, '9')};
    for (int i = 0; i < 200000; ++i) {
        double longitude = degrees(random);
        double latitude = degrees(random);
        if (i % 10 == 0) {  // now and then far beyond a coordinate, or a tie in the eleventh place
            longitude = std::pow(10.0, exponent(random)) * (random() % 2 ? 1 : -1);
            latitude = static_cast<double>(random() % 2000000) / 2e11;
        }
        const std::string& height = heights[random() % std::size(heights)];
        convert::Fragment fast;
        convert::Fragment reference;
        convert::FormatCoordinate(fast, longitude, latitude, height);
        convert::FormatFragment(reference, convert::kCoordinate,
                                {longitude, latitude, std::string_view(height)});
        ASSERT_EQ(fast.View(), reference.View()) << longitude << " " << latitude << " " << height;
    }
}

// A track's coordinate line, whose altitude is a plain decimal number, from its fast path and
// from the template.
TEST(FastPathsTest, TheTrackCoordinateLineIsTheTemplatesLine) {
    std::mt19937_64 random(20261218);
    std::uniform_real_distribution<double> degrees(-180.0, 180.0);
    const std::string altitudes[] = {"0", "545.4", "-12.5", "+3", "12.", ".5", "007"};
    for (int i = 0; i < 100000; ++i) {
        const double longitude = degrees(random);
        const double latitude =
            i % 10 == 0 ? static_cast<double>(random() % 2000000) / 2e11 : degrees(random) / 2;
        const std::string& altitude = altitudes[random() % std::size(altitudes)];
        convert::Fragment fast;
        convert::Fragment reference;
        convert::FormatTrackCoordinate(fast, longitude, latitude, altitude);
        convert::FormatFragment(reference, convert::kml22::kTrackCoordinate,
                                {longitude, latitude, std::string_view(altitude)});
        ASSERT_EQ(fast.View(), reference.View()) << longitude << " " << latitude << " " << altitude;
    }
}

}  // namespace

// The short copy and comparison against the library's, at every length up to past their own
// moves: the bytes, nothing beside them, and each byte that differs.
TEST(FastPathsTest, ShortCopiesAndComparisonsAsTheLibrarys) {
    std::mt19937 random(20270104);
    for (std::size_t size = 0; size <= 40; ++size) {
        std::vector<char> from(size + 2);
        for (char& c : from) {
            c = static_cast<char>(random());
        }
        std::vector<char> to(size + 2, '#');
        convert::CopyBytes(to.data() + 1, from.data() + 1, size);
        EXPECT_EQ(std::memcmp(to.data() + 1, from.data() + 1, size), 0) << size;
        EXPECT_EQ(to.front(), '#') << size;
        EXPECT_EQ(to.back(), '#') << size;
        EXPECT_TRUE(convert::SameBytes(to.data() + 1, from.data() + 1, size)) << size;
        for (std::size_t at = 1; at <= size; ++at) {
            to[at] = static_cast<char>(to[at] ^ 0x20);
            EXPECT_FALSE(convert::SameBytes(to.data() + 1, from.data() + 1, size))
                << size << " at " << at;
            to[at] = from[at];
        }
    }
}
