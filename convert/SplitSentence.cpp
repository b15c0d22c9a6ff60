#include "convert/SplitSentence.h"

#include <cstring>
#include <initializer_list>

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

int SplitPaddedSentence(SentenceFieldTable& fields, const char* sentence) {
    return Split<true>(fields, sentence);
}

}  // namespace kml
