#include "platform/mfc/CEdit.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/Window.h"

int CEdit::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const {
    if (m_hWnd == nullptr || nIndex != 0 || nMaxLength <= 0) {
        return 0;
    }
    const std::string& text = m_hWnd->Text();
    // With nMaxLength 4, a text of 10 characters gives 4 and one of 3 gives 3.
    const auto count = std::min(text.size(), static_cast<std::size_t>(nMaxLength));
    std::memcpy(lpszBuffer, text.data(), count);
    return static_cast<int>(count);
}

int CEdit::LineLength(int /*nLine*/) const {
    return GetWindowTextLength();
}
