#pragma once
// The Win32 user-interface names that the program uses: window and icon handles, message-box
// types and dialog results.

#include "platform/kernel/WinTypes.h"

namespace mfc {
class Window;
struct Icon;
}  // namespace mfc

using HWND = mfc::Window*;
using HICON = const mfc::Icon*;
using HCURSOR = HICON;

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
