/*
 * Cuts pieces off a string by length and fills a string from the string table by id.
 */
#include "platform/mfc/CString.h"

#include "platform/mfc/StringResources.h"

namespace {
std::size_t Clamp(int count, std::size_t length) {
    if (count <= 0) {
        return 0;
    }
    return static_cast<std::size_t>(count) < length ? static_cast<std::size_t>(count) : length;
}
}  // namespace

CString CString::Left(int count) const {
    return CString(m_text.substr(0, Clamp(count, m_text.size())));
}

CString CString::Right(int count) const {
    const std::size_t n = Clamp(count, m_text.size());
    // Clamp keeps n within the length, so the subtraction cannot wrap: "abcde" with a count of 2
    // is cut from 5 - 2 = 3, giving "de".
    return CString(m_text.substr(m_text.size() - n));
}

BOOL CString::LoadString(UINT nID) {
    const char* text = mfc::FindStringResource(nID);
    if (text == nullptr) {
        return FALSE;
    }
    m_text = text;
    return TRUE;
}
