/*
 * Packs the decimals and counts of a fix into 33 bytes of adjoining bit fields and gives them back
 * with the decimals they were written with. One layout, fixed when compiled, gives each field its
 * offset and widths, and both directions go through it: Keep checks the range and writes with
 * SetBits, Has and Get read with Bits. A field of all ones means none, so Keep refuses a number
 * that would come out as that. Get makes no such check, so Has must be asked first.
 */
#include "convert/track/FixData.h"

#include <algorithm>
#include <cstring>

#include "convert/base/DecimalDigits.h"

namespace convert {

namespace {

constexpr double kPowersOfTen[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Below 2^53, so any digits under it convert to a double exactly.
constexpr std::uint64_t kDigitsLimit = 1000000000000000;  // 10^kMaxDigits
static_assert(std::size(kPowersOfTen) == WrittenDecimal::kMaxDigits + 1);

// The bits of one field: where they begin among the 256, and how many hold what.
struct DecimalField {
    // The digits take the lowest bits of the field, the decimals the ones above them, and the sign
    // the topmost.
    unsigned digitBits;
    unsigned decimalBits;  // the decimals: 0 to 2^decimalBits - 1
    bool isSigned;
    unsigned offset = 0;
    unsigned Width() const { return digitBits + decimalBits + (isSigned ? 1 : 0); }
};
struct CountField {
    unsigned bits;
    // Shifts the range so that the all-ones code stays free: a FixType of 1 to 3 is kept as 0 to 2
    // in two bits, which leaves 3 for none.
    unsigned least;  // the count kept as 0
    unsigned offset = 0;
};

// Wide enough for what receivers write: an HDOP of 99.999, a geoid separation of -106.23, a GST
// error of 5242.87, a course of 359.999, speeds of 2097.151 knots or km/h, a DGPS age of 409.5.
struct Layout {
    std::array<DecimalField, kFixValues> decimals;
    std::array<CountField, kFixCounts> counts;
    unsigned bits = 0;

    // The rows follow the order of the enumerators in FixValue and FixCount, since FieldOf uses an
    // enumerator's number as the index. A change to one order must be made to the other.
    constexpr Layout()
        : decimals{{{21, 3, false},
                    {21, 3, false},
                    {19, 2, false},
                    {17, 2, false},
                    {17, 2, false},
                    {17, 2, false},
                    {16, 2, true},
                    {15, 2, true},
                    {12, 2, false},
                    {19, 2, false},
                    {19, 2, false},
                    {19, 2, false}}},
          counts{{{7, 0}, {4, 0}, {2, 1}, {11, 0}}} {
        for (DecimalField& field : decimals) {
            field.offset = bits;
            bits += field.digitBits + field.decimalBits + (field.isSigned ? 1 : 0);
        }
        for (CountField& field : counts) {
            field.offset = bits;
            bits += field.bits;
        }
    }
};
constexpr Layout kLayout;
// The decimals take 240 bits and the counts 24, which is all 264: a wider field needs a narrower
// one elsewhere or a larger array.
static_assert(kLayout.bits <= 33 * 8, "the values fill the fix's 33 bytes at most");

constexpr std::uint64_t Ones(unsigned width) {
    return (std::uint64_t{1} << width) - 1;
}

const DecimalField& FieldOf(FixValue value) {
    return kLayout.decimals[static_cast<std::size_t>(value)];
}
const CountField& FieldOf(FixCount count) {
    return kLayout.counts[static_cast<std::size_t>(count)];
}

}  // namespace

// Gathers the digits as one whole number and counts those after the point: "-00.50" gives 50, 2
// decimals, negative. Zeros in front add nothing to the digits, so they use up none of the limit.
std::optional<WrittenDecimal> WrittenDecimal::Read(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    WrittenDecimal value;
    if (p != end && (*p == '-' || *p == '+')) {
        value.negative = *p == '-';
        ++p;
    }
    bool anyDigit = false;
    bool point = false;
    for (; p != end; ++p) {
        if (*p == '.' && !point) {
            point = true;
            continue;
        }
        if (*p < '0' || *p > '9') {
            return std::nullopt;
        }
        anyDigit = true;
        value.digits = value.digits * 10 + static_cast<unsigned>(*p - '0');
        // Checked at each digit, so the number is below 10^15 before the next step and cannot
        // overflow 64 bits.
        if (value.digits >= kDigitsLimit) {
            return std::nullopt;
        }
        // Zeros after the point leave the digits at 0, so the decimals need a limit of their own;
        // Value indexes the powers of ten with them.
        if (point && ++value.decimals > kMaxDigits) {
            return std::nullopt;
        }
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    // "-0.0" loses its sign, so that a field without a sign bit can hold it too.
    value.negative = value.negative && value.digits != 0;
    return value;
}

double WrittenDecimal::Value() const {
    // Exact digits over an exact power of ten: the double nearest the number written.
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
    return negative ? -magnitude : magnitude;
}

std::size_t WrittenDecimal::Format(char* out) const {
    char text[32];
    char* const end = text + sizeof text;
    // Written backwards from the end of the buffer, so that the sign can go right before the first
    // character.
    char* p = DigitsBefore(end, digits, decimals);
    if (negative) {
        *--p = '-';
    }
    const auto length = static_cast<std::size_t>(end - p);
    std::memcpy(out, p, length);
    return length;
}

// A field of at most 25 bits lies in the four bytes from its first, or in the last bytes.
std::uint32_t FixData::Bits(unsigned offset, unsigned width) const {
    const unsigned first = offset / 8;
    // Near the end fewer than four bytes remain. DgpsStation begins at bit 253: byte 31, shift 5,
    // and its 11 bits end exactly with byte 32.
    const unsigned count = std::min<unsigned>(4, static_cast<unsigned>(m_bytes.size()) - first);
    std::uint64_t bits = 0;
    for (unsigned i = 0; i < count; ++i) {
        bits |= std::uint64_t{m_bytes[first + i]} << (8 * i);
    }
    return static_cast<std::uint32_t>(bits >> (offset % 8) & Ones(width));
}

void FixData::SetBits(unsigned offset, unsigned width, std::uint32_t bits) {
    const unsigned first = offset / 8;
    const unsigned count = std::min<unsigned>(4, static_cast<unsigned>(m_bytes.size()) - first);
    const std::uint64_t mask = Ones(width) << (offset % 8);
    const std::uint64_t placed = std::uint64_t{bits} << (offset % 8);
    // Neighbouring fields share bytes, so only the bits under the mask change.
    for (unsigned i = 0; i < count; ++i) {
        const auto byteMask = static_cast<std::uint8_t>(mask >> (8 * i));
        m_bytes[first + i] = static_cast<std::uint8_t>((m_bytes[first + i] & ~byteMask) |
                                                       (placed >> (8 * i) & byteMask));
    }
}

bool FixData::Has(FixValue value) const {
    const DecimalField& field = FieldOf(value);
    return Bits(field.offset, field.Width()) != Ones(field.Width());
}

WrittenDecimal FixData::Get(FixValue value) const {
    const DecimalField& field = FieldOf(value);
    const std::uint32_t bits = Bits(field.offset, field.Width());
    WrittenDecimal decimal;
    decimal.digits = bits & Ones(field.digitBits);
    decimal.decimals = static_cast<int>(bits >> field.digitBits & Ones(field.decimalBits));
    decimal.negative = field.isSigned && (bits >> (field.digitBits + field.decimalBits)) != 0;
    return decimal;
}

// Refuses what does not fit instead of rounding it. A course of "84.40" is kept as 8440 with a 2
// above the 19 digit bits. An HDOP of 131.071 fits each part, but sets all 19 bits and is refused
// as well.
bool FixData::Keep(FixValue value, const WrittenDecimal& decimal) {
    const DecimalField& field = FieldOf(value);
    if (decimal.digits > Ones(field.digitBits) ||
        decimal.decimals > static_cast<int>(Ones(field.decimalBits)) ||
        (decimal.negative && !field.isSigned)) {
        return false;
    }
    const std::uint64_t bits = decimal.digits | std::uint64_t(decimal.decimals) << field.digitBits |
                               std::uint64_t{decimal.negative}
                                   << (field.digitBits + field.decimalBits);
    // The one code that reads as none.
    if (bits == Ones(field.Width())) {
        return false;
    }
    SetBits(field.offset, field.Width(), static_cast<std::uint32_t>(bits));
    return true;
}

bool FixData::Has(FixCount count) const {
    const CountField& field = FieldOf(count);
    return Bits(field.offset, field.bits) != Ones(field.bits);
}

unsigned FixData::Get(FixCount count) const {
    const CountField& field = FieldOf(count);
    return static_cast<unsigned>(Bits(field.offset, field.bits)) + field.least;
}

bool FixData::Keep(FixCount count, unsigned value) {
    const CountField& field = FieldOf(count);
    // The test against the least comes first, as the unsigned subtraction would wrap below it.
    // Satellites, in 7 bits, go up to 126.
    if (value < field.least || value - field.least >= Ones(field.bits)) {
        return false;
    }
    SetBits(field.offset, field.bits, value - field.least);
    return true;
}

std::optional<double> FixData::SpeedMetresPerSecond() const {
    // A knot is 1852 metres an hour, so 10 knots give about 5.14 metres per second.
    if (Has(FixValue::SpeedKnots)) {
        return Value(FixValue::SpeedKnots) * (1852.0 / 3600.0);
    }
    if (Has(FixValue::SpeedKmh)) {
        return Value(FixValue::SpeedKmh) * (1000.0 / 3600.0);
    }
    return std::nullopt;
}

}  // namespace convert
