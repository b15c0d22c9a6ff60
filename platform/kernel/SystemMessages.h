#pragma once
// System message texts for the error codes, as FormatMessageA gives them to callers.

#include <cstdarg>

#include "platform/kernel/WinTypes.h"

inline constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;

inline constexpr DWORD LANG_USER_DEFAULT = 0x0400;

// Only system texts are known (FORMAT_MESSAGE_FROM_SYSTEM); every text ends in CR LF. With
// FORMAT_MESSAGE_ALLOCATE_BUFFER, lpBuffer is really an LPSTR* that receives a buffer to be
// released with LocalFree. Returns the text's length, or 0 with the last error set.
DWORD FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                     LPSTR lpBuffer, DWORD nSize, va_list* Arguments);

HLOCAL LocalFree(HLOCAL hMem);
