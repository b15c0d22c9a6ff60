#include "convert/read/SplitSentence.h"

#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace convert {

namespace {

bool EndsSentence(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

// The characters that end a field: the separators and the sentence ends.
struct FieldEnds {
    bool table[256] = {};
    constexpr FieldEnds() {
        for (unsigned char c : {',', '*', '\r', '\n', '\0'}) {
            table[c] = true;
        }
    }
    bool operator()(char c) const { return table[static_cast<unsigned char>(c)]; }
};
constexpr FieldEnds EndsField;

// With `padded`, each field is copied as a whole slot's bytes at once, a copy of one fixed size
// that the compiler makes a few moves; its NUL then cuts it to the field.
template <bool padded>
int Split(SentenceFieldTable& fields, const char* sentence) {
    constexpr std::size_t kMaxLength = SentenceFieldTable::kSlotSize - 1;
    int n = 0;
    fields.dataFields = -1;
    const char* p = sentence;
    while (!EndsSentence(*p)) {
        if (n == SentenceFieldTable::kMaxFields) {
            return -1;
        }
        const char* fieldEnd = p;
        while (!EndsField(*fieldEnd)) {
            ++fieldEnd;
        }
        const auto length = static_cast<std::size_t>(fieldEnd - p);
        if (length > kMaxLength) {
            return -1;
        }
        char* slot = fields.slot[n];
        if constexpr (padded) {
            std::memcpy(slot, p, SentenceFieldTable::kSlotSize);
        } else {
            std::memcpy(slot, p, length);
        }
        slot[length] = '\0';
        fields.length[n] = static_cast<unsigned char>(length);
        p = fieldEnd;
        ++n;
        if (*p == '*' && fields.dataFields < 0) {
            fields.dataFields = n;
        }
        if (*p == ',' || *p == '*') {
            ++p;
        }
    }
    if (fields.dataFields < 0) {
        fields.dataFields = n;
    }
    std::memcpy(fields.slot[n], "#", 2);
    fields.slot[n + 1][0] = '\0';
    return n;
}

}  // namespace

int SplitSentence(SentenceFieldTable& fields, const char* sentence) {
    return Split<false>(fields, sentence);
}

#if defined(__SSE2__)

// The padded split sixteen bytes at a time: for each sixteen, one mask of the separators and
// one of the sentence ends. Each separator before the sentence's end closes a field; the
// padding holds NULs, so the last block needed is read inside it.
int SplitPaddedSentence(SentenceFieldTable& fields, const char* sentence) {
    constexpr std::size_t kMaxLength = SentenceFieldTable::kSlotSize - 1;
    std::size_t n = 0;
    fields.dataFields = -1;
    // The field from `p` to `end` into the next slot; false when it is beyond the table.
    const auto take = [&fields, &n](const char* p, const char* end) {
        const auto length = static_cast<std::size_t>(end - p);
        if (n == SentenceFieldTable::kMaxFields || length > kMaxLength) {
            return false;
        }
        fields.length[n] = static_cast<unsigned char>(length);
        char* slot = fields.slot[n++];
        std::memcpy(slot, p, SentenceFieldTable::kSlotSize);
        slot[length] = '\0';
        return true;
    };
    const char* p = sentence;
    for (const char* block = sentence;; block += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        const auto is = [&bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
        auto separators = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(is(','), is('*'))));
        const auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(is('\r'), is('\n')), _mm_cmpeq_epi8(bytes, _mm_setzero_si128()))));
        if (ends != 0) {
            separators &= (ends & (0u - ends)) - 1;  // those before the first end
        }
        for (; separators != 0; separators &= separators - 1) {
            const char* separator = block + __builtin_ctz(separators);
            if (!take(p, separator)) {
                return -1;
            }
            if (*separator == '*' && fields.dataFields < 0) {
                fields.dataFields = static_cast<int>(n);
            }
            p = separator + 1;
        }
        if (ends != 0) {
            // The last field runs to the end, unless a separator stands just before it.
            const char* end = block + __builtin_ctz(ends);
            if (p != end && !take(p, end)) {
                return -1;
            }
            break;
        }
    }
    if (fields.dataFields < 0) {
        fields.dataFields = static_cast<int>(n);
    }
    std::memcpy(fields.slot[n], "#", 2);
    fields.slot[n + 1][0] = '\0';
    return static_cast<int>(n);
}

#else

int SplitPaddedSentence(SentenceFieldTable& fields, const char* sentence) {
    return Split<true>(fields, sentence);
}

#endif

}  // namespace convert
