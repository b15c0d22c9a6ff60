#include "convert/read/LineFields.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>

#include "convert/read/ReadLog.h"

namespace convert {

bool IsPlainDecimal(std::string_view text) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        text.remove_prefix(1);
    }
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

namespace {

// Field `index` of the sentence as its line holds it (the split table may have cut a long one).
// Where field `index` of a sentence begins in its line: after its index-th comma, or null when
// the sentence ends before (at "*", its line end or the log's end). The log's padding of NULs
// lets the line be read sixteen bytes at a time.
const char* FieldStart(const char* line, int index) {
    if (index == 0) {
        return line;
    }
#if defined(__SSE2__)
    static_assert(kLogPadding >= 16);
    for (const char* p = line;; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto is = [&bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
        auto commas = static_cast<unsigned>(_mm_movemask_epi8(is(',')));
        const auto ends = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(is('*'), is('\r')), _mm_or_si128(is('\n'), is('\0')))));
        if (ends != 0) {
            commas &= (1u << std::countr_zero(ends)) - 1;  // the commas before the end
        }
        // Counted down comma by comma: a count of bits is a library call on the baseline
        // processors.
        for (; commas != 0; commas &= commas - 1) {
            if (--index == 0) {
                return p + std::countr_zero(commas) + 1;
            }
        }
        if (ends != 0) {
            return nullptr;
        }
    }
#else
    const char* p = line;
    for (int i = 0; i < index; ++i) {
        while (*p != ',' && *p != '*' && *p != '\r' && *p != '\n' && *p != '\0') {
            ++p;
        }
        if (*p != ',') {
            return nullptr;
        }
        ++p;
    }
    return p;
#endif
}

}  // namespace

std::string_view RawField(const char* line, int index) {
    const char* start = FieldStart(line, index);
    if (start == nullptr) {
        return {};
    }
    const char* end = start;
    while (*end != ',' && *end != '*' && *end != '\r' && *end != '\n' && *end != '\0') {
        ++end;
    }
    return {start, static_cast<std::size_t>(end - start)};
}

}  // namespace convert
