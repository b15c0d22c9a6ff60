#pragma once
// The class library's 8-bit string. A value type: copies are independent, as the program's
// code expects; the text may hold any byte but NUL.

#include <string>
#include <string_view>

#include "platform/kernel/WinTypes.h"

class CString {
public:
    CString() = default;
    CString(LPCSTR text) : m_text(text != nullptr ? text : "") {}  // NOLINT: implicit, as in MFC
    CString(LPCSTR text, int length) : m_text(text, length > 0 ? length : 0) {}
    explicit CString(std::string text) : m_text(std::move(text)) {}

    CString& operator=(LPCSTR text) {
        m_text = text != nullptr ? text : "";
        return *this;
    }
    CString& operator+=(const CString& other) {
        m_text += other.m_text;
        return *this;
    }
    CString& operator+=(LPCSTR text) {
        m_text += text != nullptr ? text : "";
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b) {
        return CString(a.m_text + b.m_text);
    }
    friend CString operator+(const CString& a, LPCSTR b) {
        return CString(a.m_text + (b ? b : ""));
    }
    friend CString operator+(LPCSTR a, const CString& b) {
        return CString((a ? a : "") + b.m_text);
    }

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, LPCSTR b) { return a.m_text == (b ? b : ""); }
    // Against one character: true only for a one-character string holding it.
    friend bool operator==(const CString& a, char c) {
        return a.m_text.size() == 1 && a.m_text[0] == c;
    }

    bool IsEmpty() const { return m_text.empty(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }

    // A count below 0 counts as 0; a count beyond the length gives the whole string.
    CString Left(int count) const;
    CString Right(int count) const;

    // Loads a string resource; a missing string gives FALSE and leaves the text unchanged.
    BOOL LoadString(UINT nID);

    operator LPCSTR() const { return m_text.c_str(); }  // NOLINT: implicit, as in MFC
    LPCSTR GetString() const { return m_text.c_str(); }
    std::string_view View() const { return m_text; }

private:
    std::string m_text;
};
