/*
 * Finds a fix's altitude text, either in the log by the fix's offsets or in the fix itself.
 * PackedTexts uses the 56 bits of the line offset, altitude place and altitude length for up to
 * fourteen characters of four bits, or for a mark and an offset into its pool. A fix must
 * therefore be read by the kind of texts that filled it. AltitudeOf turns the text from either
 * into a number.
 */
#include "convert/track/FixTexts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "convert/read/DecimalPrefix.h"
#include "platform/mfc/CMemoryException.h"

namespace convert {

namespace {

// The packed texts' alphabet, one nibble a character: 0 ends them, and a first nibble of 15
// says they are in the pool, at the offset in the next 32 bits.
constexpr std::string_view kAlphabet(
    "\0"
    "0123456789.-+,",
    15);
constexpr std::uint64_t kPooled = 15;
constexpr std::size_t kPackedCharacters = 14;

std::uint64_t BitsOf(const Fix& fix) {
    return std::uint64_t{fix.line} | std::uint64_t{fix.altitudeAt} << 32 |
           std::uint64_t{fix.altitudeLength} << 48;
}

void SetBits(Fix& fix, std::uint64_t bits) {
    fix.line = static_cast<std::uint32_t>(bits);
    fix.altitudeAt = static_cast<std::uint16_t>(bits >> 32);
    fix.altitudeLength = static_cast<std::uint8_t>(bits >> 48);
}

}  // namespace

void LogTexts::Read(const Fix& fix, FixTextViews& texts) const {
    texts.altitude = std::string_view(m_log + fix.line + fix.altitudeAt, fix.altitudeLength);
}

bool PackedTexts::FitsInPlace(std::string_view joined) {
    return joined.size() <= kPackedCharacters &&
           std::all_of(joined.begin(), joined.end(), [](char c) {
               // '\0' is in the alphabet as the end mark, so a text that contains one would be cut
               // short in place and goes to the pool.
               return c != '\0' && kAlphabet.find(c) != std::string_view::npos;
           });
}

void PackedTexts::PackJoined(Fix& fix, std::string_view joined) {
    std::uint64_t bits = 0;
    if (FitsInPlace(joined)) {
        // The first character takes the lowest nibble: "12.5" has the codes 2, 3, 11 and 6 and
        // becomes 0x6B32.
        for (std::size_t i = 0; i < joined.size(); ++i) {
            bits |= static_cast<std::uint64_t>(kAlphabet.find(joined[i])) << (4 * i);
        }
    } else {
        // The texts of one sentence: a few hundred bytes at the most.
        const std::size_t length = std::min<std::size_t>(joined.size(), 0xFFFF);
        const std::size_t offset = m_pool.size();
        // The whole entry, two bytes of length and the text, must end within what a 32-bit offset
        // reaches.
        if (offset > UINT32_MAX - length - 2) {
            throw CMemoryException();
        }
        try {
            m_pool.push_back(static_cast<char>(length & 0xFF));
            m_pool.push_back(static_cast<char>(length >> 8));
            m_pool.insert(m_pool.end(), joined.begin(), joined.begin() + length);
        } catch (const std::bad_alloc&) {
            throw CMemoryException();
        }
        bits = kPooled | std::uint64_t{offset} << 4;
    }
    SetBits(fix, bits);
}

// The view points into the pool or into `unpacked`. It lasts only as long as that buffer, and
// packing another text may move the pool.
std::string_view PackedTexts::ReadJoined(const Fix& fix, char (&unpacked)[16]) const {
    std::uint64_t bits = BitsOf(fix);
    if ((bits & 0xF) == kPooled) {
        const std::size_t offset = static_cast<std::size_t>(bits >> 4 & 0xFFFFFFFF);
        const std::size_t length =
            static_cast<unsigned char>(m_pool[offset]) |
            static_cast<std::size_t>(static_cast<unsigned char>(m_pool[offset + 1])) << 8;
        return {m_pool.data() + offset + 2, length};
    }
    std::size_t length = 0;
    for (; length < kPackedCharacters && (bits & 0xF) != 0; ++length, bits >>= 4) {
        unpacked[length] = kAlphabet[bits & 0xF];
    }
    return {unpacked, length};
}

void PackedTexts::Read(const Fix& fix, FixTextViews& texts) const {
    texts.altitude = ReadJoined(fix, texts.unpacked);
}

std::optional<double> AltitudeOf(const Fix& fix, const FixTexts& texts) {
    FixTextViews views;
    texts.Read(fix, views);
    if (views.altitude.empty()) {
        return std::nullopt;
    }
    const double metres = ReadDecimalPrefix(views.altitude);
    // An altitude too large for a double counts as none.
    return std::isfinite(metres) ? std::optional<double>(metres) : std::nullopt;
}

}  // namespace convert
