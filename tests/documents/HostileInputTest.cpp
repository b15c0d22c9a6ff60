// Whatever the log, the path or the height holds, the document is XML that a real parser takes.

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/Conversion.h"

using testing_support::ConvertLog;

namespace {

// Feeds random and hand-picked bytes through ConvertLog, as the log and as the dialog's
// m_strInputFile, and lets libxml2 judge the resulting KML. RandomBytes and SentenceLike build the
// random logs; ExpectWellFormedAndFinite parses a document, then scans its lines for numbers and
// returns how many it checked. The tests compare that count with an expected one, so documents
// without positions cannot pass unnoticed. The empty handler keeps libxml2's messages out of the
// test output, as the error is read from the parser context instead.
void IgnoreXmlError(void*, xmlErrorPtr) {}

// True when libxml2 reads the document without any error or warning.
bool IsWellFormedXml(const std::string& document, std::string& firstError) {
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    xmlSetStructuredErrorFunc(nullptr, IgnoreXmlError);
    // The size is passed, so a NUL byte does not end the document early. The file name just labels
    // it, and XML_PARSE_NONET forbids fetching anything over the network.
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, document.data(), static_cast<int>(document.size()),
                                      "track.kml", nullptr, XML_PARSE_NONET);
    // The error belongs to the context, so its message is copied into firstError before the
    // context is freed.
    const xmlError* error = xmlCtxtGetLastError(ctxt);
    firstError = error != nullptr && error->message != nullptr ? error->message : "";
    // A document can come back while libxml2 still complained, about a namespace for instance, so
    // having a tree is not enough.
    const bool ok = doc != nullptr && error == nullptr && ctxt->wellFormed != 0;
    // Freeing the context does not free the tree. xmlFreeDoc accepts null, the result of a failed
    // parse.
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    return ok;
}

// Every number that the writer formed (the two of each coordinate line, the camera's longitude
// and latitude) is a finite fixed-point number.
// Returns how many numbers it checked.
int ExpectWellFormedAndFinite(const std::string& kml, const std::string& what) {
    std::string error;
    EXPECT_TRUE(IsWellFormedXml(kml, error)) << what << ": " << error;
    // Eleven decimals exactly: 11.51666666667 passes, while "nan", "inf" or an exponent does not.
    static const std::regex number("-?[0-9]+\\.[0-9]{11}");
    // The groups take any text up to the comma, so that a malformed number is caught and fails the
    // check instead of making the line look like another kind. The \r is there because getline
    // removes just the \n.
    static const std::regex coordinates("\t{5}([^,]*),([^,]*),.*\r");
    static const std::regex view("\t{4}<(?:longitude|latitude)>([^<]*)<.*\r");
    std::istringstream lines(kml);
    std::smatch m;
    int checked = 0;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, m, coordinates)) {
            EXPECT_TRUE(std::regex_match(m[1].str(), number)) << what << ": " << line;
            EXPECT_TRUE(std::regex_match(m[2].str(), number)) << what << ": " << line;
            checked += 2;
        } else if (std::regex_match(line, m, view)) {
            EXPECT_TRUE(std::regex_match(m[1].str(), number)) << what << ": " << line;
            ++checked;
        }
    }
    return checked;
}

std::string RandomBytes(std::mt19937& rng, std::size_t count, int low = 0, int high = 255) {
    std::uniform_int_distribution<int> byte(low, high);
    std::string s;
    for (std::size_t i = 0; i < count; ++i) {
        s += static_cast<char>(byte(rng));
    }
    return s;
}

// A line that begins like a position sentence, with fields of random text.
std::string SentenceLike(std::mt19937& rng) {
    static const char* const kTags[] = {"$GPGGA", "$GPRMC", "+WGPSPOS:2"};
    static const char* const kPieces[] = {"A",      "N",   "S",   "E",    "W",     "4807.038",
                                          "-1e308", "&",   "<",   "]]>",  "\xFF",  "\xC3\xA9",
                                          "0x1p3",  "inf", "nan", "\x01", "1e999", ""};
    std::uniform_int_distribution<int> tag(0, 2);
    std::uniform_int_distribution<int> fields(1, 20);
    // The distribution includes both its ends, hence the - 1.
    std::uniform_int_distribution<int> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> randomField(0, 4);
    std::string line = kTags[tag(rng)];
    for (int i = fields(rng); i > 0; --i) {
        line += ',';
        // About one field in five is random bytes, which may themselves hold commas or line ends
        // and so change the fields or split the line.
        line += randomField(rng) == 0 ? RandomBytes(rng, 5) : kPieces[piece(rng)];
    }
    return line;
}

TEST(HostileInputTest, RandomLogsGiveWellFormedDocuments) {
    // A fixed seed, so that a failing round can be repeated with the same standard library.
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> kind(0, 3);
    int numbers = 0;
    for (int round = 0; round < 300; ++round) {
        std::string log;
        for (int line = 0; line < 30; ++line) {
            switch (kind(rng)) {
                case 0:
                    // No line end is added, so the next piece usually continues this line.
                    log += RandomBytes(rng, 40);
                    break;
                case 1:
                    // A valid position with random bytes as its height, which keeps fixes on the
                    // track.
                    log += "$GPGGA,1,4807.038,N,01131.000,E,1,08,0.9," + RandomBytes(rng, 8) + "\n";
                    break;
                default:
                    log += SentenceLike(rng) + (line % 2 ? "\r\n" : "\n");
                    break;
            }
        }
        CConvertDlg dlg;
        // Bytes from 1 up, since a NUL would end the C string early.
        dlg.m_strInputFile = RandomBytes(rng, 30, 1, 255).c_str();
        const auto run = ConvertLog(dlg, log);
        EXPECT_EQ(run.result, 0);
        numbers += ExpectWellFormedAndFinite(run.kml, "round " + std::to_string(round));
    }
    // A single fix gives 8 numbers, so one fix in each of the 300 rounds would make 2400; more
    // than 3000 needs more fixes than that.
    EXPECT_GT(numbers, 3000);  // the logs really put hostile sentences on the track
}

TEST(HostileInputTest, MarkupAndForeignBytesInPathAndHeight) {
    // The literal is split after \xDF because the following "e" would be read as another hex
    // digit. The other texts hold markup, multi-byte UTF-8, control characters and U+FFFF, which
    // XML 1.0 does not allow even though its bytes follow the UTF-8 pattern.
    const char* const texts[] = {"R&D <x> ]]> \"q\"",
                                 "C:\\Daten\\Gr\xFC\xDF"
                                 "e.log",
                                 "\xC3\xA9t\xC3\xA9\xF0\x9F\x9B\xB0", "bell\x07\x1b[0m",
                                 "\xEF\xBF\xBF"};
    for (const char* text : texts) {
        CConvertDlg dlg;
        dlg.m_strInputFile = text;
        const auto run = ConvertLog(
            dlg, std::string("$GPGGA,1,4807.038,N,01131.000,E,1,08,0.9,") + text + "\r\n");
        // One fix gives two numbers for each of its three coordinate lines (start, path, end) and
        // two for the camera. A smaller count would mean that the text in the height field cost
        // the log its fix.
        EXPECT_EQ(ExpectWellFormedAndFinite(run.kml, text), 8) << text;
    }
}

}  // namespace
