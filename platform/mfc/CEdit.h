#pragma once

#include "platform/mfc/CWnd.h"

// An edit control; attached to its window by the dialog's data exchange.
class CEdit : public CWnd {
public:
    // Copies line nIndex (a single-line edit has line 0) into the buffer, at most nMaxLength
    // characters, without a terminator; returns the count copied.
    int GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const;
    // The length of the line that holds the character index (a single-line edit: its text).
    int LineLength(int nLine = -1) const;
};
