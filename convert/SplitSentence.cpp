#include <cstring>

#include "dialog/Ostreldlg.h"

namespace {
bool EndsSentence(char c) { return c == '\r' || c == '\n' || c == '\0'; }
bool EndsField(char c) { return c == ',' || c == '*' || EndsSentence(c); }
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
