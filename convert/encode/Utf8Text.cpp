/*
 * Turns text of mixed encoding into UTF-8, one character a call. The bytes are first tried as a
 * UTF-8 sequence, which is taken whole if well formed; failing that, the first byte alone is read
 * as Windows-1252 and encoded. So a call takes one to four bytes, and a broken sequence costs only
 * its first byte before the next try.
 */
#include "convert/encode/Utf8Text.h"

namespace convert {

namespace {

// Windows-1252 at 0x80 to 0x9F; 0 marks the five bytes that it leaves undefined.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of a well-formed UTF-8 sequence at the start of `s` (shortest form, no
// surrogates, at most U+10FFFF), or 0.
std::size_t Utf8SequenceLength(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // The bounds of the second byte, narrowed after some leads: 0xE0 needs at least 0xA0, since E0
    // 80 80 would spell a shorter code at length, and 0xED at most 0x9F, which keeps out the
    // surrogates.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is tested first, so that byte(1) is not read past a cut sequence.
    if (s.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(byte(i))) {
            return 0;
        }
    }
    return length;
}

// Takes codes from 0x80 to 0xFFFF, which two or three bytes hold: 0x20AC gives E2 82 AC.
void AppendCodePoint(Fragment& out, char32_t cp) {
    char bytes[3];
    if (cp < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
        bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
        out.Append(std::string_view(bytes, 2));
    } else {
        bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
        bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
        out.Append(std::string_view(bytes, 3));
    }
}

}  // namespace

std::size_t AppendUtf8Character(Fragment& out, std::string_view rest) {
    const auto c = static_cast<unsigned char>(rest[0]);
    if (const std::size_t length = Utf8SequenceLength(rest); length != 0) {
        // U+FFFE and U+FFFF are no characters of XML, nor of a text.
        const bool nonCharacter = length == 3 && rest.substr(0, 2) == "\xEF\xBF" &&
                                  static_cast<unsigned char>(rest[2]) >= 0xBE;
        out.Append(nonCharacter ? kReplacement : rest.substr(0, length));
        return length;
    }
    if (c < 0xA0) {
        // The index fits the 32 entries only because `c` is at least 0x80, which the caller must
        // see to.
        const char16_t cp = kWindows1252High[c - 0x80];
        if (cp == 0) {
            out.Append(kReplacement);
        } else {
            AppendCodePoint(out, cp);
        }
    } else {
        AppendCodePoint(out, c);  // Latin-1 range of Windows-1252
    }
    return 1;
}

}  // namespace convert
