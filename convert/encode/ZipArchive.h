#pragma once
// A ZIP archive whose first entry is the document, deflated as it is written, followed by the
// files attached to it, in the order attached (a KMZ's icons and legend). Plain ZIP that every
// reader takes: no ZIP64, no encryption; the document's sizes and checksum follow its data in a
// data descriptor, so that the archive can go to a pipe. Every entry has one fixed time, so that
// two runs on one document give the same bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/encode/DocumentWriter.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

class ZipArchive final : public DocumentSink {
public:
    // The document's entry is `documentName`, deflated at zlib's `level`.
    ZipArchive(HANDLE hFile, int level, std::string documentName);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The document's bytes. A document that reaches 4 GiB fails with ERROR_FILE_OVER_4_GB.
    bool Write(std::string_view bytes) override;
    // A file stored after the document, under `name` ("files/legend.png"), as it is: what a
    // KMZ attaches (PNG) is compressed already.
    bool Attach(std::string_view name, std::string bytes) override;
    // After the document's last byte: the attached files, the central directory and its end.
    bool Finish();

private:
    struct Entry {
        std::string_view name;
        std::uint16_t flags;
        std::uint16_t method;
        std::uint32_t crc;
        std::uint32_t compressedSize;
        std::uint32_t size;
        std::uint32_t offset;
    };

    // The fields that an entry's local header and its directory record share, in their order.
    static void AppendSharedFields(std::string& out, const Entry& entry);
    bool Deflate(bool finish);
    bool Put(std::string_view bytes);
    bool PutLocalHeader(const Entry& entry);

    HANDLE m_hFile;
    std::string m_documentName;
    struct Stream;
    Stream* m_stream;  // zlib's state
    bool m_ready = false;
    bool m_started = false;
    std::uint64_t m_offset = 0;  // of the archive written so far
    std::uint64_t m_size = 0;    // of the document
    std::uint32_t m_crc = 0;
    std::string m_input;   // the document's bytes not yet deflated
    std::string m_output;  // deflated bytes
    std::vector<Entry> m_entries;
    std::vector<std::pair<std::string, std::string>> m_attached;  // names and bytes
};

}  // namespace convert
