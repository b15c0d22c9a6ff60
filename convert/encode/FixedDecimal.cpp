#include "convert/encode/FixedDecimal.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace convert {

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void TwoDigits(char* out, std::uint64_t value) {
    std::memcpy(out, kDigitPairs + 2 * value, 2);
}

// `value` below 10^8 as eight digits, all at once in the lanes of one 64-bit word: the two
// halves of four digits, each split into pairs, each pair into digits. It was checked against
// printf's "%08u" on all 10^8 values when it was written.
void EightDigits(char* out, std::uint32_t value) {
    static_assert(std::endian::native == std::endian::little, "the first digit is the low byte");
    const std::uint64_t high = value / 10000;
    std::uint64_t v = high | ((value - high * 10000) << 32);
    std::uint64_t t = ((v * 10486) >> 20) & 0x0000007F0000007F;  // v / 100 in each half
    v = t | ((v - 100 * t) << 16);
    t = ((v * 103) >> 10) & 0x000F000F000F000F;  // v / 10 in each quarter
    v = t | ((v - 10 * t) << 8);
    v |= 0x3030303030303030;
    std::memcpy(out, &v, 8);
}

// |value| times 10^11, rounded to the nearest integer, from the double's exact binary value:
// its significand times 5^11 (the 2^11 goes into the shift), as two 64-bit halves. False for
// an exact tie, whose rounding is left to to_chars, and for magnitudes too small for one shift
// (below 2^-22, but for zero).
bool ScaledMagnitude(double value, std::uint64_t& scaled) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t significand =
        exponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    if (significand == 0) {
        scaled = 0;
        return true;
    }
    // value = significand * 2^(biased exponent - 1075); the product is shifted by `shift`.
    const int shift = 1075 - (exponent == 0 ? 1 : exponent) - 11;
    if (shift <= 0 || shift >= 64) {
        return false;
    }
    constexpr std::uint64_t kFivePower = 48828125;  // 5^11
    const std::uint64_t lowProduct = (significand & 0xFFFFFFFF) * kFivePower;
    const std::uint64_t highProduct = (significand >> 32) * kFivePower;
    const std::uint64_t low = lowProduct + (highProduct << 32);
    const std::uint64_t high = (highProduct >> 32) + (low < lowProduct ? 1 : 0);
    const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
    const std::uint64_t remainder = low & mask;
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (remainder == half) {
        return false;
    }
    scaled = (low >> shift) | (high << (64 - shift));
    scaled += remainder > half ? 1 : 0;
    return true;
}

// Writes `scaled` / 10^11 with its eleven decimals at `text`, and returns the count. The
// three parts are taken from `scaled` apart, so that no one waits for another.
std::size_t WriteScaled(char* text, bool negative, std::uint64_t scaled) {
    const std::uint64_t integer = scaled / 100'000'000'000;
    const std::uint64_t leading = scaled / 100'000'000 % 1000;
    const auto trailing = static_cast<std::uint32_t>(scaled % 100'000'000);
    char* p = text;
    if (negative) {
        *p++ = '-';
    }
    if (integer >= 100) {
        if (integer >= 1000) {
            TwoDigits(p, integer / 100);
            p += 2;
        } else {
            *p++ = static_cast<char>('0' + integer / 100);
        }
        TwoDigits(p, integer % 100);
        p += 2;
    } else if (integer >= 10) {
        TwoDigits(p, integer);
        p += 2;
    } else {
        *p++ = static_cast<char>('0' + integer);
    }
    *p++ = '.';
    *p++ = static_cast<char>('0' + leading / 100);
    TwoDigits(p, leading % 100);
    EightDigits(p + 2, trailing);
    return static_cast<std::size_t>(p + 10 - text);
}

// Writes |value| with eleven decimals from its exact value, by integers alone. Every
// coordinate in degrees takes this path; false leaves the rest to to_chars.
bool AppendFast(Fragment& out, double value) {
    if (!(std::fabs(value) < 1e4)) {
        return false;
    }
    std::uint64_t scaled = 0;
    if (!ScaledMagnitude(value, scaled)) {
        return false;
    }
    // A sign, four integer digits, the point and eleven decimals.
    constexpr std::size_t kLongest = 17;
    char spare[kLongest];
    char* const inPlace = out.InlineRoom(kLongest);
    const std::size_t size =
        WriteScaled(inPlace != nullptr ? inPlace : spare, std::signbit(value), scaled);
    if (inPlace != nullptr) {
        out.Grow(size);
    } else {
        out.Append(std::string_view(spare, size));
    }
    return true;
}

}  // namespace

void AppendFixedDecimal(Fragment& out, double value) {
    if (AppendFast(out, value)) {
        return;
    }
    // The largest finite double has 309 integer digits.
    char buffer[std::numeric_limits<double>::max_exponent10 + 32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 11);
    out.Append(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

}  // namespace convert
