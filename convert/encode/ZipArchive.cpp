/*
 * Streams one deflated document into a ZIP and adds the attached files after it. Write gathers
 * bytes in m_input, and Deflate sends them compressed through Put, which alone writes to the
 * handle and counts m_offset; the records take their offsets from that count, so no write may
 * bypass it. Attach only keeps its files in memory. Finish must come last, and once: it ends the
 * deflate stream, then writes the descriptor, the attached files and the central directory.
 */
#include "convert/encode/ZipArchive.h"

#include <zlib.h>

#include <limits>
#include <utility>

#include "platform/kernel/FileApi.h"
#include "platform/kernel/WinError.h"

namespace convert {

namespace {

constexpr std::size_t kChunk = 64 * 1024;
// The largest value of the format's 32-bit sizes and offsets; m_offset and m_size are kept within
// it, so their casts to 32 bits lose nothing.
constexpr std::uint32_t kLimit = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint16_t kVersion = 20;        // 2.0: deflate, folders
constexpr std::uint16_t kDescriptorFlag = 8;  // sizes and checksum after the data
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// Every entry's time: 1 January 2026, 00:00, in MS-DOS form (a zero date is no date).
constexpr std::uint16_t kDosTime = 0;
// Years since 1980 from bit 9, the month from bit 5, then the day: 46, 1 and 1 give 0x5C21.
constexpr std::uint16_t kDosDate = ((2026 - 1980) << 9) | (1 << 5) | 1;

void Little16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Least significant byte first: 0x04034b50 is written 50 4B 03 04.
void Little32(std::string& out, std::uint32_t value) {
    Little16(out, value & 0xFFFF);
    Little16(out, value >> 16);
}

std::uint32_t Crc(std::uint32_t crc, std::string_view bytes) {
    // zlib takes a null buffer for a request of the initial value.
    if (bytes.empty()) {
        return crc;
    }
    return static_cast<std::uint32_t>(
        crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

}  // namespace

struct ZipArchive::Stream {
    z_stream z{};
};

ZipArchive::ZipArchive(HANDLE hFile, int level, std::string documentName)
    : m_hFile(hFile), m_documentName(std::move(documentName)), m_stream(new Stream) {
    // Raw deflate, as ZIP stores it: no zlib header or trailer.
    m_ready = deflateInit2(&m_stream->z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    m_input.reserve(kChunk);
    m_output.resize(kChunk);
    // The name is a view of m_documentName, which must stay unchanged. The checksum and sizes are
    // zero until Finish; the offset stays zero, as this entry opens the archive.
    m_entries.push_back({m_documentName, kDescriptorFlag, kDeflated, 0, 0, 0, 0});
}

ZipArchive::~ZipArchive() {
    if (m_ready) {
        deflateEnd(&m_stream->z);
    }
    delete m_stream;
}

bool ZipArchive::Put(std::string_view bytes) {
    if (m_offset + bytes.size() > kLimit) {
        SetLastError(ERROR_FILE_OVER_4_GB);
        return false;
    }
    DWORD written = 0;
    if (!WriteFile(m_hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        return false;
    }
    m_offset += bytes.size();
    return true;
}

void ZipArchive::AppendSharedFields(std::string& out, const Entry& entry) {
    Little16(out, kVersion);  // needed to extract it
    Little16(out, entry.flags);
    Little16(out, entry.method);
    Little16(out, kDosTime);
    Little16(out, kDosDate);
    Little32(out, entry.crc);
    Little32(out, entry.compressedSize);
    Little32(out, entry.size);
    Little16(out, static_cast<std::uint32_t>(entry.name.size()));
    Little16(out, 0);  // no extra field
}

bool ZipArchive::PutLocalHeader(const Entry& entry) {
    std::string header;
    Little32(header, 0x04034b50);
    AppendSharedFields(header, entry);
    header += entry.name;
    return Put(header);
}

// Compresses all of m_input and empties it; with `finish` it also ends the stream, even when no
// input is left.
bool ZipArchive::Deflate(bool finish) {
    // zlib's state could not be had: its only failure is memory.
    if (!m_ready) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    z_stream& z = m_stream->z;
    z.next_in = reinterpret_cast<Bytef*>(m_input.data());
    z.avail_in = static_cast<uInt>(m_input.size());
    int status = Z_OK;
    // A full output buffer may mean that more is waiting, so deflate is called again; with
    // `finish` the loop goes on until zlib reports the stream's end.
    do {
        z.next_out = reinterpret_cast<Bytef*>(m_output.data());
        z.avail_out = static_cast<uInt>(m_output.size());
        status = deflate(&z, finish ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_STREAM_ERROR) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return false;
        }
        const std::size_t produced = m_output.size() - z.avail_out;
        if (produced > 0 && !Put(std::string_view(m_output.data(), produced))) {
            return false;
        }
    } while (z.avail_out == 0 || (finish && status != Z_STREAM_END));
    m_input.clear();
    return true;
}

bool ZipArchive::Write(std::string_view bytes) {
    // The header must precede the first data; Finish's empty Write brings it out for a document
    // without bytes.
    if (!m_started) {
        m_started = true;
        if (!PutLocalHeader(m_entries.front())) {
            return false;
        }
    }
    if (m_size + bytes.size() > kLimit) {
        SetLastError(ERROR_FILE_OVER_4_GB);
        return false;
    }
    m_size += bytes.size();
    m_crc = Crc(m_crc, bytes);
    m_input.append(bytes);
    // Small writes gather until 64 KiB are there; a larger one is taken whole.
    return m_input.size() < kChunk || Deflate(false);
}

bool ZipArchive::Attach(std::string_view name, std::string bytes) {
    // Held until Finish, since the document's entry must end before another can begin.
    m_attached.emplace_back(std::string(name), std::move(bytes));
    return true;
}

bool ZipArchive::Finish() {
    if (!Write({}) || !Deflate(true)) {
        return false;
    }
    // This reference holds only until the push_back below, which may move the entries.
    Entry& document = m_entries.front();
    document.crc = m_crc;
    document.size = static_cast<std::uint32_t>(m_size);
    document.compressedSize = static_cast<std::uint32_t>(m_stream->z.total_out);
    std::string descriptor;
    Little32(descriptor, 0x08074b50);
    Little32(descriptor, document.crc);
    Little32(descriptor, document.compressedSize);
    Little32(descriptor, document.size);
    if (!Put(descriptor)) {
        return false;
    }
    // What was attached, stored.
    for (const auto& [name, png] : m_attached) {
        const auto size = static_cast<std::uint32_t>(png.size());
        // Size and checksum are known beforehand, so this entry needs no descriptor. Its offset is
        // read before its header is put, and its name is a view into m_attached, which must not
        // change until the directory is built.
        const Entry icon{
            name, 0, kStored, Crc(0, png), size, size, static_cast<std::uint32_t>(m_offset)};
        if (!PutLocalHeader(icon) || !Put(png)) {
            return false;
        }
        m_entries.push_back(icon);
    }
    const std::uint64_t directoryOffset = m_offset;
    std::string directory;
    for (const Entry& entry : m_entries) {
        Little32(directory, 0x02014b50);
        Little16(directory, kVersion);  // made by MS-DOS's rules: no file attributes
        AppendSharedFields(directory, entry);
        Little16(directory, 0);  // comment
        Little16(directory, 0);  // disk
        Little16(directory, 0);  // internal attributes
        Little32(directory, 0);  // external attributes
        Little32(directory, entry.offset);
        directory += entry.name;
    }
    const auto entries = static_cast<std::uint32_t>(m_entries.size());
    std::string end;
    Little32(end, 0x06054b50);
    Little16(end, 0);  // this disk
    Little16(end, 0);  // the directory's disk
    // The entries on this disk, then in all: the same number for an archive in one piece.
    Little16(end, entries);
    Little16(end, entries);
    Little32(end, static_cast<std::uint32_t>(directory.size()));
    Little32(end, static_cast<std::uint32_t>(directoryOffset));
    Little16(end, 0);  // no comment
    return Put(directory + end);
}

}  // namespace convert
