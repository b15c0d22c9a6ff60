/*
 * Turns view texts into numbers and keeps them within bounds; the canonical form and the bounds
 * both rest on the integer reading.
 */
#include "convert/runs/ViewText.h"

#include <charconv>
#include <climits>

#include "convert/read/DecimalPrefix.h"

int ViewTextToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at each digit keeps the next product far inside long long. The cap is one past
        // INT_MAX so that its negative is exactly INT_MIN: "-9999999999" ends there, while
        // "9999999999" is brought down to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;  // saturate; the rest changes nothing
        }
    }
    value = negative ? -value : value;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

double ViewTextToDouble(std::string_view text) {
    return convert::ReadDecimalPrefix(text);
}

CString CanonicalViewText(std::string_view text) {
    char buf[16];
    // to_chars writes no terminator, so the length is passed on.
    const auto result = std::to_chars(buf, buf + sizeof buf, ViewTextToInt(text));
    return CString(buf, static_cast<int>(result.ptr - buf));
}

void BoundViewTexts(CString& range, CString& tilt, CString& heading) {
    // The upper test reads a double because the integer reading drops the fraction: "2000000.5"
    // would pass as 2000000.
    if (ViewTextToInt(range.View()) < 10) {
        range = "10";
    } else if (ViewTextToDouble(range.View()) > 2000000) {
        range = "2000000";
    }
    if (ViewTextToInt(tilt.View()) > 90) {
        tilt = "90";
    }
    if (ViewTextToInt(heading.View()) > 359) {
        heading = "359";
    }
}
