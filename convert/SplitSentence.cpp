#include <cstring>

#include "dialog/Ostreldlg.h"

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

}  // namespace

int CConvertDlg::SplitSentence(const char* sentence) {
    constexpr int kMaxLength = SentenceFieldTable::kSlotSize - 1;
    int n = 0;
    const char* p = sentence;
    while (!EndsSentence(*p)) {
        if (n == SentenceFieldTable::kMaxFields) {
            return -1;
        }
        char* slot = m_fields.slot[n];
        int length = 0;
        while (!EndsField(*p)) {
            if (length == kMaxLength) {
                return -1;
            }
            slot[length++] = *p++;
        }
        slot[length] = '\0';
        ++n;
        if (*p == ',' || *p == '*') {
            ++p;
        }
    }
    std::memcpy(m_fields.slot[n], "#", 2);
    m_fields.slot[n + 1][0] = '\0';
    return n;
}
