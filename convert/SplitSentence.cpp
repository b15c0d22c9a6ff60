#include "convert/SplitSentence.h"

#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kml {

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
        p = fieldEnd;
        ++n;
        if (*p == ',' || *p == '*') {
            ++p;
        }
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

namespace {

// Where the bytes that end a field lie among the sixteen at `block`, one bit each.
unsigned FieldEndsIn(const char* block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    const auto is = [&bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
    const __m128i separators = _mm_or_si128(is(','), is('*'));
    const __m128i sentenceEnds = _mm_or_si128(_mm_or_si128(is('\r'), is('\n')), is('\0'));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(separators, sentenceEnds)));
}

}  // namespace

// The padded split sixteen bytes at a time: one mask of the field ends for each sixteen bytes,
// and each field's end is the next bit of it. The padding holds NULs, so the last mask needed
// is read inside it.
int SplitPaddedSentence(SentenceFieldTable& fields, const char* sentence) {
    constexpr std::size_t kMaxLength = SentenceFieldTable::kSlotSize - 1;
    const char* block = sentence;
    unsigned ends = FieldEndsIn(block);
    const char* p = sentence;
    int n = 0;
    for (;;) {
        while (ends == 0) {
            block += 16;
            ends = FieldEndsIn(block);
        }
        const char* fieldEnd = block + __builtin_ctz(ends);
        const char end = *fieldEnd;
        const bool separator = end == ',' || end == '*';
        if (fieldEnd == p && !separator) {
            break;
        }
        const auto length = static_cast<std::size_t>(fieldEnd - p);
        if (n == SentenceFieldTable::kMaxFields || length > kMaxLength) {
            return -1;
        }
        char* slot = fields.slot[n];
        std::memcpy(slot, p, SentenceFieldTable::kSlotSize);
        slot[length] = '\0';
        ++n;
        if (!separator) {
            break;
        }
        p = fieldEnd + 1;
        ends &= ends - 1;
    }
    std::memcpy(fields.slot[n], "#", 2);
    fields.slot[n + 1][0] = '\0';
    return n;
}

#else

int SplitPaddedSentence(SentenceFieldTable& fields, const char* sentence) {
    return Split<true>(fields, sentence);
}

#endif

}  // namespace kml
