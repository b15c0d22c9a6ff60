#include "convert/read/DecimalPrefix.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace convert {

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

struct NumberSpan {
    std::size_t begin = 0;  // the sign, or the first digit or point
    std::size_t end = 0;
    bool negative = false;
    // The power of ten of the leading significant digit, saturated: tells an overflow from
    // an underflow when the number is outside the range of a double.
    std::int64_t magnitude = 0;
};

std::size_t SkipDigits(std::string_view s, std::size_t i) {
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
    }
    return i;
}

// Finds the longest prefix of the grammar; false when there is no number.
bool FindNumber(std::string_view s, NumberSpan& span) {
    std::size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) {
        ++i;
    }
    span.begin = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        span.negative = s[i] == '-';
        ++i;
    }
    const std::size_t intStart = i;
    i = SkipDigits(s, i);
    const std::size_t intEnd = i;
    std::size_t fracStart = i;
    std::size_t fracEnd = i;
    if (i < s.size() && s[i] == '.') {
        fracStart = i + 1;
        fracEnd = SkipDigits(s, fracStart);
    }
    if (intEnd == intStart && fracEnd == fracStart) {
        return false;
    }
    i = fracEnd;

    std::size_t firstNonZero = intStart;
    while (firstNonZero < intEnd && s[firstNonZero] == '0') {
        ++firstNonZero;
    }
    if (firstNonZero < intEnd) {
        span.magnitude = static_cast<std::int64_t>(intEnd - firstNonZero);
    } else {
        std::size_t f = fracStart;
        while (f < fracEnd && s[f] == '0') {
            ++f;
        }
        span.magnitude = -static_cast<std::int64_t>(f - fracStart);
    }

    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t e = i + 1;
        bool negativeExponent = false;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) {
            negativeExponent = s[e] == '-';
            ++e;
        }
        const std::size_t expEnd = SkipDigits(s, e);
        if (expEnd > e) {
            std::int64_t exponent = 0;
            for (std::size_t d = e; d < expEnd && exponent < 100000; ++d) {
                exponent = exponent * 10 + (s[d] - '0');
            }
            span.magnitude += negativeExponent ? -exponent : exponent;
            i = expEnd;
        }
    }
    span.end = i;
    return true;
}

// The common case, a coordinate such as 3747.0873: digits with at most one point and nothing
// else, at most fifteen digits in all. Its integer and power of ten are exact doubles, so one
// division gives the correctly rounded value, as the general path would.
bool ReadPlainDecimal(std::string_view text, double& value) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (text.empty() || text.size() > 16) {
        return false;
    }
    // The digits before the point, then those after it: one test a byte.
    const char* p = text.data();
    const char* const end = p + text.size();
    std::uint64_t mantissa = 0;
    auto digit = [](char c) { return static_cast<unsigned>(c) - '0'; };
    for (; p != end && digit(*p) < 10; ++p) {
        mantissa = mantissa * 10 + digit(*p);
    }
    std::size_t decimals = 0;
    bool point = false;
    if (p != end) {
        if (*p != '.') {
            return false;
        }
        point = true;
        const char* const fractionStart = ++p;
        for (; p != end && digit(*p) < 10; ++p) {
            mantissa = mantissa * 10 + digit(*p);
        }
        if (p != end) {
            return false;
        }
        decimals = static_cast<std::size_t>(end - fractionStart);
    }
    const std::size_t digits = text.size() - (point ? 1 : 0);
    if (digits == 0 || digits > 15) {
        return false;
    }
    value = static_cast<double>(mantissa) / kPowersOfTen[decimals];
    return true;
}

}  // namespace

double ReadDecimalPrefix(std::string_view text) {
    if (double value = 0.0; ReadPlainDecimal(text, value)) {
        return value;
    }
    // Every other form: the longest prefix of the grammar, read by from_chars, which takes no
    // "+" sign.
    NumberSpan span;
    if (!FindNumber(text, span)) {
        return 0.0;
    }
    std::size_t begin = span.begin;
    if (text[begin] == '+') {
        ++begin;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + begin, text.data() + span.end, value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        value = span.magnitude > 0 ? std::numeric_limits<double>::max() : 0.0;
        if (span.negative) {
            value = -value;
        }
    }
    return value;
}

}  // namespace convert
