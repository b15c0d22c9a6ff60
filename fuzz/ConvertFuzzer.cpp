// The whole conversion, log bytes to document bytes, through the platform's file layer on
// in-memory files.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/ConvertToKml.h"
#include "fuzz/FuzzChecks.h"
#include "platform/kernel/FileApi.h"

namespace {

// A readable log and a memory file to write leave the run nothing to report.
class NoErrorExpected : public kml::ErrorSink {
public:
    void ReportLastError(kml::FailedFile) override {
        fuzz::Check(false, "the run reported an error");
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
    const HANDLE in = CreateFileA(log.Path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_READONLY, nullptr);
    const HANDLE out = CreateFileA(kml.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    fuzz::Check(in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE, "opening memory files");
    NoErrorExpected errors;
    SentenceFieldTable fields;
    const kml::SentenceChoice choice;
    kml::RunCounts counts;
    const std::function<void(DWORD, DWORD)> noProgress;
    const kml::DocumentChoice kml20;
    const int result = kml::ConvertToKml(
        in, out, {errors, fields, choice, counts, path, {"10000", "0", "0"}, noProgress, kml20});
    CloseHandle(in);
    CloseHandle(out);
    fuzz::Check(result == 0, "the run failed on a readable log");

    const std::string document = kml.Read();
    fuzz::Check(fuzz::IsWellFormedXml(document), "the document is not well-formed XML");

    // Every number the writer formed is finite; at most one coordinate line per input line.
    std::size_t coordinateLines = 0;
    bool inLineString = false;
    std::size_t begin = 0;
    while (begin < document.size()) {
        std::size_t end = document.find('\n', begin);
        end = end == std::string::npos ? document.size() : end + 1;
        const std::string_view line(document.data() + begin, end - begin);
        begin = end;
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
