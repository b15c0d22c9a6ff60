// A follow's track, which keeps the fixes and not the log, fed a log in pieces of whole lines
// writes what a run over the whole log writes, for every document; and the texts it packs into
// each fix come back as they went in.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "convert/read/ReadLog.h"
#include "convert/runs/ConvertLog.h"
#include "convert/runs/LiveTrack.h"
#include "convert/track/FixTexts.h"
#include "platform/kernel/ScopedHandle.h"
#include "tests/support/Sentences.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

class NoErrors final : public convert::ErrorSink {
public:
    void ReportLastError(convert::FailedFile) override { ADD_FAILURE() << "a failure reported"; }
};

struct Choice {
    const char* name;
    convert::DocumentChoice document;
};

std::vector<Choice> Choices() {
    std::vector<Choice> choices(11);
    choices[0].name = "KML 2.0";
    choices[1].name = "KML 2.2";
    choices[1].document.kind = convert::DocumentKind::Kml22;
    choices[2].name = "with time";
    choices[2].document.kind = convert::DocumentKind::Kml22;
    choices[2].document.time = true;
    choices[3].name = "GPX";
    choices[3].document.kind = convert::DocumentKind::Gpx;
    choices[4].name = "KMZ, timed, split and simplified";
    choices[4].document.kind = convert::DocumentKind::Kmz;
    choices[4].document.time = true;
    choices[4].document.shape.splitFixLoss = true;
    choices[4].document.shape.splitTime = 5000;
    choices[4].document.shape.simplify = 2;
    choices[5].name = "GPX at most 5 points, dated";
    choices[5].document.kind = convert::DocumentKind::Gpx;
    choices[5].document.time = true;
    choices[5].document.shape.maxPoints = 5;
    choices[5].document.date = 20000;
    choices[6].name = "split by distance, untimed";
    choices[6].document.kind = convert::DocumentKind::Kml22;
    choices[6].document.shape.splitDistance = 50;
    choices[7].name = "GPX in time, lost fixes split";
    choices[7].document.kind = convert::DocumentKind::Gpx;
    choices[7].document.time = true;
    choices[7].document.shape.splitFixLoss = true;
    choices[8].name = "in time, at most 3 points within 1 m";
    choices[8].document.kind = convert::DocumentKind::Kml22;
    choices[8].document.time = true;
    choices[8].document.shape.maxPoints = 3;
    choices[8].document.shape.simplify = 1;
    choices[9].name = "in time, of the receiver's data in knots, filtered by HDOP and satellites";
    choices[9].document.kind = convert::DocumentKind::Kml22;
    choices[9].document.time = true;
    choices[9].document.speedUnit = convert::SpeedUnit::Knots;
    choices[9].document.filter.maxHdop = 1.1;
    choices[9].document.filter.minSatellites = 8;
    choices[10].name = "KMZ in time of speed, course and satellites, split by time";
    choices[10].document.kind = convert::DocumentKind::Kmz;
    choices[10].document.time = true;
    choices[10].document.dataFields = 0x23;
    choices[10].document.shape.splitTime = 1000;
    return choices;
}

struct Written {
    std::string document;
    convert::RunCounts counts;
};

class LiveTrackTest : public ::testing::Test {
protected:
    convert::RunContext Run(const convert::DocumentChoice& document, convert::RunCounts& counts) {
        return {m_errors,    m_fields, m_sentences,  counts,
                "track.log", m_view,   m_noProgress, document};
    }

    Written WholeLog(const std::string& log, const convert::DocumentChoice& document) {
        WriteBytes(m_dir.File("track.log"), log);
        const kernel::ScopedHandle in(testing_support::OpenLog(m_dir.File("track.log")));
        Written written;
        {
            const kernel::ScopedHandle out(testing_support::CreateKml(m_dir.File("whole")));
            EXPECT_EQ(convert::ConvertLog(in.Get(), out.Get(), Run(document, written.counts)), 0);
        }
        written.document = ReadBytes(m_dir.File("whole"));
        return written;
    }

    // The log in pieces of whole lines, with a document written after some of them; the last
    // line may lack its line end, as at the end of a follow.
    Written InPieces(const std::string& log, const convert::DocumentChoice& document,
                     bool everyLine = false) {
        convert::RunCounts reading;
        const convert::RunContext run = Run(document, reading);
        convert::LiveTrack track(run);
        std::vector<std::size_t> ends;
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i] == '\n' || (log[i] == '\r' && (i + 1 == log.size() || log[i + 1] != '\n'))) {
                ends.push_back(i + 1);
            }
        }
        if (ends.empty() || ends.back() != log.size()) {
            ends.push_back(log.size());
        }
        Written written;
        std::size_t from = 0;
        std::size_t next = 0;
        while (from < log.size()) {
            next = std::min(ends.size() - 1, next + (everyLine ? 0 : m_random() % 4));
            std::string piece = log.substr(from, ends[next] - from);
            from = ends[next++];
            const std::size_t size = piece.size();
            piece.append(convert::kLogPadding, '\0');
            track.Read(piece.data(), static_cast<DWORD>(size));
            if (everyLine || m_random() % 3 == 0 || from == log.size()) {
                const kernel::ScopedHandle out(testing_support::CreateKml(m_dir.File("live")));
                EXPECT_EQ(track.Write(out.Get(), written.counts), 0);
            }
        }
        if (log.empty()) {
            const kernel::ScopedHandle out(testing_support::CreateKml(m_dir.File("live")));
            EXPECT_EQ(track.Write(out.Get(), written.counts), 0);
        }
        written.document = ReadBytes(m_dir.File("live"));
        return written;
    }

    TempDir m_dir;
    NoErrors m_errors;
    SentenceFieldTable m_fields;
    convert::SentenceChoice m_sentences;
    convert::ViewTexts m_view{"10000", "0", "0"};
    convert::ProgressReport m_noProgress;
    std::mt19937 m_random{17};
};

void ExpectSameCounts(const convert::RunCounts& whole, const convert::RunCounts& live) {
    EXPECT_EQ(live.positions, whole.positions);
    EXPECT_EQ(live.fixSkips.count, whole.fixSkips.count);
    EXPECT_EQ(live.checksumSkips.count, whole.checksumSkips.count);
    EXPECT_EQ(live.checksumSkips.firstLine, whole.checksumSkips.firstLine);
    EXPECT_EQ(live.untimedFixes.count, whole.untimedFixes.count);
    EXPECT_EQ(live.unorderedFixes.count, whole.unorderedFixes.count);
    EXPECT_EQ(live.hdopFixes.count, whole.hdopFixes.count);
    EXPECT_EQ(live.satelliteFixes.count, whole.satelliteFixes.count);
    EXPECT_EQ(live.segments, whole.segments);
    EXPECT_EQ(live.splits, whole.splits);
    EXPECT_EQ(live.simplifiedTo, whole.simplifiedTo);
    EXPECT_EQ(live.timeless, whole.timeless);
}

TEST_F(LiveTrackTest, PiecesOfEveryFixtureWriteTheWholeLogsDocuments) {
    m_sentences.verifyChecksums = true;
    m_sentences.talkers.Add('G', 'N');
    for (const auto& entry :
         std::filesystem::directory_iterator(OSTREL_SOURCE_DIR "/fuzz/corpus/convert")) {
        const std::string log = ReadBytes(entry.path().string());
        for (const Choice& choice : Choices()) {
            SCOPED_TRACE(entry.path().filename().string() + ", " + choice.name);
            const Written whole = WholeLog(log, choice.document);
            const Written live = InPieces(log, choice.document);
            EXPECT_EQ(live.document, whole.document);
            ExpectSameCounts(whole.counts, live.counts);
        }
    }
}

std::string Sentence(const std::string& body) {
    return testing_support::Line(body);
}

std::string Gga(const std::string& time, const std::string& minutes) {
    return Sentence(
        testing_support::Body(testing_support::GgaFields{.time = time,
                                                         .latitude = "4807." + minutes + ",N",
                                                         .longitude = "01131." + minutes + ",E"}));
}

// What a document leaves out stays left out, and what it implies for the fixes after still
// holds when those come after a document has been written: a fix dated from one left out, a
// loss of fix before one left out at the end.
TEST_F(LiveTrackTest, ADocumentAfterEachLineLeavesOutWhatTheWholeLogDoes) {
    const std::string log =
        Sentence("GPRMC,235957.00,A,4807.000,N,01131.000,E,0.0,0.0,171226,,") +
        Gga("235957.00", "000") + Gga("235958.00", "050") +
        // Dated the same day, twelve hours earlier: left out of a track in time.
        Gga("120000.00", "100") +
        // Dated from the one left out: the same day again, and left out too.
        Gga("000001.00", "200") +
        Sentence("GPRMC,000005.00,A,4807.300,N,01131.300,E,0.0,0.0,181226,,") +
        Gga("000005.00", "300") +
        // A loss of fix before a fix without a time, which is left out: the next one has lost it.
        Sentence("GPGGA,000005.50,,,,,0,00,,,M,,M,,") + Gga("", "400") + Gga("000006.00", "500") +
        Gga("000007.00", "600");
    std::vector<Choice> choices(4);
    choices[0].document.kind = convert::DocumentKind::Kml22;
    choices[0].document.time = true;
    choices[1].document.kind = convert::DocumentKind::Kml22;
    choices[1].document.time = true;
    choices[1].document.shape.splitFixLoss = true;
    choices[2].document.kind = convert::DocumentKind::Gpx;
    choices[2].document.time = true;
    choices[2].document.shape.splitFixLoss = true;
    choices[3].document.kind = convert::DocumentKind::Gpx;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        SCOPED_TRACE(i);
        const Written whole = WholeLog(log, choices[i].document);
        const Written live = InPieces(log, choices[i].document, true);
        EXPECT_EQ(live.document, whole.document);
        ExpectSameCounts(whole.counts, live.counts);
    }
}

TEST(PackedTextsTest, TextsComeBackAsTheyWentIn) {
    const std::vector<std::string> altitudes = {
        "", "545.4", "-12.30", "12345678901234",  // fourteen characters packed, the most
        "123456789012345",                        // fifteen: in the pool
        "+0", ".5",
        // A KML 2.0 document's heights are the log's texts, whatever they hold.
        "M", "1e5", "<&>\"", std::string(255, '9')};
    convert::PackedTexts texts;
    std::vector<convert::Fix> fixes(altitudes.size());
    for (std::size_t i = 0; i < altitudes.size(); ++i) {
        texts.Pack(fixes[i], altitudes[i]);
    }
    for (std::size_t i = 0; i < altitudes.size(); ++i) {
        convert::FixTextViews read;
        texts.Read(fixes[i], read);
        EXPECT_EQ(read.altitude, altitudes[i]) << i;
    }
    // A receiver's usual altitudes take no room beside the fix.
    convert::PackedTexts usual;
    convert::Fix fix;
    usual.Pack(fix, "545.4");
    usual.Pack(fix, "-12.3");
    EXPECT_EQ(usual.PoolBytes(), 0u);
}

}  // namespace
