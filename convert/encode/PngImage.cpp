/*
 * Builds a whole PNG in memory: the signature, an IHDR with the size and format, one IDAT with all
 * rows deflated, and an empty IEND.
 */
#include "convert/encode/PngImage.h"

#include <zlib.h>

#include <cstdint>

namespace convert {

namespace {

// Most significant byte first, as PNG stores its integers: 640 gives 00 00 02 80.
void Big32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>(value >> shift & 0xff);
    }
}

// A chunk: its length, its type and data, and their CRC.
void Chunk(std::string& out, const char* type, const std::string& data) {
    Big32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, hence the joined copy.
    const std::string typed = std::string(type) + data;
    out += typed;
    Big32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                static_cast<uInt>(typed.size()))));
}

}  // namespace

// `rgba` must hold width * height * 4 bytes; the rows are copied without a check.
std::string PngImage(std::size_t width, std::size_t height,
                     const std::vector<unsigned char>& rgba) {
    // Each row after its filter byte, 0: none.
    std::string rows;
    for (std::size_t y = 0; y < height; ++y) {
        rows += '\0';
        rows.append(reinterpret_cast<const char*>(rgba.data()) + y * width * 4, width * 4);
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    // Room for the worst case; compress2 puts the true length in `size`, to which the string is
    // then cut.
    std::string deflated(size, '\0');
    compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
              reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()), 9);
    deflated.resize(size);
    std::string header;
    Big32(header, static_cast<std::uint32_t>(width));
    Big32(header, static_cast<std::uint32_t>(height));
    header +=
        std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, filters, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", deflated);
    Chunk(png, "IEND", "");
    return png;
}

}  // namespace convert
