// The whole conversion, log bytes to document bytes, through the platform's file layer on
// in-memory files: the KML 2.0 document, the KML 2.2 one with its track in time, whole and
// split into segments and simplified, that document in a KMZ, and the GPX document; and the
// same documents as a follow writes them from the log in pieces.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "convert/documents/DataFields.h"
#include "convert/documents/Kml22Templates.h"
#include "convert/read/ReadLog.h"
#include "convert/runs/LiveTrack.h"
#include "convert/runs/Run.h"
#include "fuzz/FuzzChecks.h"
#include "platform/kernel/FileApi.h"

namespace {

// A readable log and a memory file to write leave the run nothing to report.
class NoErrorExpected : public convert::ErrorSink, public convert::RunCaller {
public:
    void ReportLastError(convert::FailedFile) override {
        fuzz::Check(false, "the run reported an error");
    }
    void Say(const convert::RunMessage& message) override {
        fuzz::Check(message.kind != convert::RunMessage::Kind::Failure,
                    "the run reported an error");
    }
};

// An anonymous in-memory file, named by its /proc path so that CreateFileA can open it.
class MemoryFile {
public:
    MemoryFile() : m_fd(memfd_create("ostrel-fuzz", 0)) {}
    ~MemoryFile() { close(m_fd); }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(m_fd); }
    void Write(const std::uint8_t* data, std::size_t size) {
        ftruncate(m_fd, 0);
        pwrite(m_fd, data, size, 0);
    }
    std::string Read() const {
        std::string bytes(static_cast<std::size_t>(lseek(m_fd, 0, SEEK_END)), '\0');
        pread(m_fd, bytes.data(), bytes.size(), 0);
        return bytes;
    }

private:
    int m_fd;
};

// The lines a log can have: each ends at "\r" or "\n", the last perhaps at the end of data.
std::size_t CountLines(const std::uint8_t* data, std::size_t size) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < size; ++i) {
        lines += data[i] == '\r' || data[i] == '\n';
    }
    return lines + 1;
}

// Runs the whole conversion of the log in `log` into `kml` and returns the document.
std::string Convert(const MemoryFile& log, const MemoryFile& kml, const std::string& path,
                    const convert::DocumentChoice& document, bool xml = true) {
    const HANDLE in = CreateFileA(log.Path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_READONLY, nullptr);
    const HANDLE out = CreateFileA(kml.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    fuzz::Check(in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE, "opening memory files");
    convert::RunRequest request;
    request.logs = {path};
    request.document = document;
    request.files = convert::OpenFiles{in, out};
    NoErrorExpected caller;
    const convert::RunResult result = convert::Run(request, caller);
    CloseHandle(in);
    CloseHandle(out);
    fuzz::Check(result == convert::RunResult::Done, "the run failed on a readable log");
    const std::string bytes = kml.Read();
    fuzz::Check(!xml || fuzz::IsWellFormedXml(bytes), "the document is not well-formed XML");
    return bytes;
}

// The same document as a follow writes it: the log read in pieces of `step` lines, with a
// document written after each piece, the last one kept.
std::string Follow(const std::uint8_t* data, std::size_t size, const MemoryFile& kml,
                   const std::string& path, const convert::DocumentChoice& document,
                   std::size_t step) {
    NoErrorExpected errors;
    SentenceFieldTable fields;
    const convert::SentenceChoice choice;
    convert::RunCounts counts;
    convert::RunCounts written;
    const convert::ProgressReport noProgress;
    const convert::RunContext run{errors,     fields,  choice, counts, path, {"10000", "0", "0"},
                                  noProgress, document};
    convert::LiveTrack track(run);
    std::size_t from = 0;
    do {
        std::size_t to = from;
        for (std::size_t lines = 0; to < size && lines < step; ++to) {
            lines += data[to] == '\r' || data[to] == '\n';
        }
        std::string piece(reinterpret_cast<const char*>(data) + from, to - from);
        piece.append(convert::kLogPadding, '\0');
        track.Read(piece.data(), static_cast<DWORD>(to - from));
        from = to;
        const HANDLE out = CreateFileA(kml.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        fuzz::Check(track.Write(out, written) == 0, "a follow's document failed");
        CloseHandle(out);
    } while (from < size);
    return kml.Read();
}

// Whether `text` is JSON as far as a writer of ours can go wrong: brackets that close in order,
// strings that end, and outside strings no word but null (a NaN or an infinity would be one)
// and no letter but a number's exponent.
bool IsPlainJson(std::string_view text) {
    std::string open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') {
                    ++i;
                } else if (static_cast<unsigned char>(text[i]) < 0x20) {
                    return false;
                }
            }
            if (i >= text.size()) {
                return false;
            }
        } else if (c == '[' || c == '{') {
            open.push_back(c == '[' ? ']' : '}');
        } else if (c == ']' || c == '}') {
            if (open.empty() || open.back() != c) {
                return false;
            }
            open.pop_back();
        } else if (text.substr(i, 4) == "null") {
            i += 3;
        } else if ((c == 'e' || c == 'E') && i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9') {
            continue;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            return false;
        }
    }
    return open.empty();
}

// The document's lines, each with its line end.
std::vector<std::string_view> Lines(const std::string& document) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < document.size()) {
        std::size_t end = document.find('\n', begin);
        end = end == std::string::npos ? document.size() : end + 1;
        lines.emplace_back(document.data() + begin, end - begin);
        begin = end;
    }
    return lines;
}

// The text between `open` and `close` on a line, or "" when the line is not one such element.
std::string_view Element(std::string_view line, std::string_view open, std::string_view close) {
    const std::size_t begin = line.find(open);
    const std::size_t end = line.find(close);
    if (begin == std::string_view::npos || end == std::string_view::npos || end < begin) {
        return {};
    }
    return line.substr(begin + open.size(), end - begin - open.size());
}

// A `when` text as numbers that sort as the times do.
std::tuple<int, int, int, int, int, int, int> Instant(std::string_view when) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char rest[8] = {};
    const std::string text(when);
    const int read = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%7s", &year, &month, &day,
                                 &hour, &minute, &second, rest);
    fuzz::Check(read == 7, "a when that is not a UTC time");
    int milliseconds = 0;
    const std::string_view fraction(rest);
    fuzz::Check(fraction == "Z" ||
                    (fraction.size() >= 3 && fraction.size() <= 5 && fraction.front() == '.' &&
                     fraction.back() == 'Z' && fraction[fraction.size() - 2] != '0'),
                "a when whose fraction is not 1 to 3 digits without trailing zeros");
    for (std::size_t i = 1; i < 4; ++i) {
        milliseconds = milliseconds * 10 + (i + 1 < fraction.size() ? fraction[i] - '0' : 0);
    }
    return {year, month, day, hour, minute, second, milliseconds};
}

// A track as a time slider reads it: in each gx:Track every `when` first, then as many
// coordinates, in strictly increasing time; at least two times in all, and the points stamped
// with the first track's first time and the last one's last. A document without a track has
// no time at all.
void CheckTrack(const std::string& document) {
    std::vector<std::string_view> whens;  // of every track
    std::vector<std::string_view> stamps;
    std::size_t trackWhens = 0;
    std::size_t coordinates = 0;  // of the track being read
    bool inTrack = false;
    for (const std::string_view line : Lines(document)) {
        if (line.find("<gx:Track>") != std::string_view::npos) {
            fuzz::Check(!inTrack, "a track inside a track");
            inTrack = true;
            trackWhens = coordinates = 0;
        } else if (line.find("</gx:Track>") != std::string_view::npos) {
            fuzz::Check(trackWhens == coordinates && coordinates > 0,
                        "a track without as many whens as gx:coord");
            inTrack = false;
        } else if (const auto coord = Element(line, "<gx:coord>", "</gx:coord>"); !coord.empty()) {
            fuzz::Check(inTrack, "a gx:coord outside the track");
            ++coordinates;
        } else if (const auto when = Element(line, "<when>", "</when>"); !when.empty()) {
            if (inTrack) {
                fuzz::Check(coordinates == 0, "a when after the track's first gx:coord");
                fuzz::Check(trackWhens == 0 || Instant(whens.back()) < Instant(when),
                            "a track's time does not increase");
                whens.push_back(when);
                ++trackWhens;
            } else {
                stamps.push_back(when);
            }
        }
    }
    fuzz::Check(!inTrack, "a track left open");
    if (whens.empty()) {
        fuzz::Check(stamps.empty(), "time stamps on a document without a track");
        return;
    }
    fuzz::Check(whens.size() >= 2, "a track of fewer than two times");
    fuzz::Check(stamps.size() == 2 && stamps[0] == whens.front() && stamps[1] == whens.back(),
                "Start and End are not stamped with the track's ends");
}

std::uint32_t Little32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// A KMZ of `document` with the archive's icons: doc.kml first, three entries in the central
// directory, which the end record finds, and doc.kml of the document's size.
void CheckKmz(const std::string& kmz, std::string document) {
    for (const auto& [web, own] : {std::pair<std::string, std::string>{
                                       std::string(convert::kml22::kStartIcon), "files/start.png"},
                                   {std::string(convert::kml22::kEndIcon), "files/end.png"}}) {
        document.replace(document.find(web), web.size(), own);
    }
    fuzz::Check(kmz.size() > 22 && kmz.compare(0, 4, "PK\x03\x04") == 0 &&
                    kmz.compare(30, 7, "doc.kml") == 0,
                "a KMZ that does not begin with doc.kml");
    const std::size_t end = kmz.size() - 22;
    fuzz::Check(Little32(kmz, end) == 0x06054b50 && kmz.compare(end + 8, 4, "\x03\0\x03\0", 4) == 0,
                "a KMZ without an end record of three entries");
    const std::size_t directory = Little32(kmz, end + 16);
    fuzz::Check(directory < end && Little32(kmz, directory) == 0x02014b50 &&
                    Little32(kmz, directory + 24) == document.size(),
                "a KMZ whose doc.kml is not the document's size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile log;
    static MemoryFile kml;
    log.Write(data, size);

    // The path goes into the document too: take it from the log's first bytes, without line
    // breaks, so that the line-by-line checks below read the header as one line.
    std::string path;
    for (std::size_t i = 0; i < size && path.size() < 40; ++i) {
        if (data[i] != '\r' && data[i] != '\n' && data[i] != '\0') {
            path += static_cast<char>(data[i]);
        }
    }
    const std::string document = Convert(log, kml, path, convert::DocumentChoice{});

    // The timed document, for a log without dates dated from a day of the input's choosing,
    // and with every date before 2010 taken as rolled over.
    convert::DocumentChoice timed;
    timed.kind = convert::DocumentKind::Kml22;
    timed.time = true;
    timed.date = size > 0 ? data[0] * 97 : 0;
    timed.notBefore =
        size > 1 && data[1] % 2 == 1 ? std::optional<std::int32_t>(14610) : std::nullopt;
    const std::string timedDocument = Convert(log, kml, path, timed);
    CheckTrack(timedDocument);
    convert::DocumentChoice kmz = timed;
    kmz.kind = convert::DocumentKind::Kmz;
    CheckKmz(Convert(log, kml, path, kmz, false), timedDocument);

    // The same split by every rule, at a gap and jump of the input's choosing, and simplified.
    convert::DocumentChoice shaped = timed;
    shaped.shape.splitFixLoss = true;
    shaped.shape.splitTime = size > 2 ? data[2] * 1000.0 : 0.0;
    shaped.shape.splitDistance = size > 3 ? data[3] * 10.0 : 0.0;
    shaped.shape.simplify = size > 4 ? data[4] % 64 : 1.0;
    const std::string shapedDocument = Convert(log, kml, path, shaped);
    CheckTrack(shapedDocument);
    convert::DocumentChoice gpx = shaped;
    gpx.kind = convert::DocumentKind::Gpx;
    const std::string gpxDocument = Convert(log, kml, path, gpx);
    fuzz::Check(gpxDocument.ends_with("</gpx>\r\n"), "a GPX document without its end");
    // The same as GeoJSON, and as KML 2.2 coloured by a field of the input's choosing with a
    // placemark for each fix.
    convert::DocumentChoice geojson = shaped;
    geojson.kind = convert::DocumentKind::GeoJson;
    const std::string geojsonDocument = Convert(log, kml, path, geojson, false);
    fuzz::Check(IsPlainJson(geojsonDocument) && geojsonDocument.ends_with("]}\n"),
                "a GeoJSON document that is no JSON");
    convert::DocumentChoice colored = shaped;
    // The altitude, or one of the values that can colour the path.
    std::vector<std::size_t> colorRows;
    for (const convert::DataFieldRow& row : convert::kDataFields) {
        if (row.color != convert::ColorScaleOf::None) {
            colorRows.push_back(convert::IndexOf(row));
        }
    }
    const std::size_t pick = size > 6 ? data[6] % (colorRows.size() + 1) : 0;
    colored.color.by =
        pick == 0 ? convert::ColorChoice::By::Altitude : convert::ColorChoice::By::Value;
    colored.color.value = pick == 0 ? 0 : colorRows[pick - 1];
    colored.points = true;
    const std::string coloredDocument = Convert(log, kml, path, colored);
    fuzz::Check(coloredDocument.ends_with("</kml>\r\n"), "a coloured document without its end");
    fuzz::Check(shapedDocument.find("<gx:MultiTrack>") == std::string::npos ||
                    shapedDocument.find("<gx:interpolate>0</gx:interpolate>") != std::string::npos,
                "a split track that is joined");

    // A follow, which keeps the fixes and not the log, writes the same documents, the track in
    // time also without a first date given, which it shapes where it keeps it.
    const std::size_t step = size > 5 ? data[5] % 4 + 1 : 1;
    const convert::DocumentChoice plain;
    convert::DocumentChoice undated = timed;
    undated.date.reset();
    convert::DocumentChoice undatedShaped = shaped;
    undatedShaped.date.reset();
    for (const auto& [choice, whole] :
         {std::pair<const convert::DocumentChoice*, std::string>{&plain, document},
          {&timed, timedDocument},
          {&shaped, shapedDocument},
          {&gpx, gpxDocument},
          {&geojson, geojsonDocument},
          {&colored, coloredDocument},
          {&undated, Convert(log, kml, path, undated)},
          {&undatedShaped, Convert(log, kml, path, undatedShaped)}}) {
        fuzz::Check(Follow(data, size, kml, path, *choice, step) == whole,
                    "a follow's document is not the whole log's");
    }

    // Every number the writer formed is finite; at most one coordinate line per input line.
    std::size_t coordinateLines = 0;
    bool inLineString = false;
    for (const std::string_view line : Lines(document)) {
        if (line == "\t\t\t<LineString>\r\n") {
            inLineString = true;
        } else if (line == "\t\t\t\t</coordinates>\r\n") {
            inLineString = false;
        }
        std::string_view numbers;
        if (line.starts_with("\t\t\t\t\t")) {
            numbers = line.substr(5);
            coordinateLines += inLineString ? 1 : 0;
            const auto comma = numbers.find(',');
            fuzz::Check(comma != std::string_view::npos, "a coordinate line without comma");
            const auto second = numbers.find(',', comma + 1);
            fuzz::Check(second != std::string_view::npos, "a coordinate line without height");
            fuzz::Check(fuzz::IsFixedDecimal(numbers.substr(0, comma)), "longitude not finite");
            fuzz::Check(fuzz::IsFixedDecimal(numbers.substr(comma + 1, second - comma - 1)),
                        "latitude not finite");
        } else if (line.starts_with("\t\t\t\t<longitude>") ||
                   line.starts_with("\t\t\t\t<latitude>")) {
            const auto open = line.find('>') + 1;
            const auto close = line.find('<', open);
            fuzz::Check(fuzz::IsFixedDecimal(line.substr(open, close - open)), "camera not finite");
        }
    }
    fuzz::Check(coordinateLines <= CountLines(data, size), "more coordinate lines than lines");
    return 0;
}
