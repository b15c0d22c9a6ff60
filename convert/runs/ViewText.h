#pragma once
// The view texts (range, tilt, heading) are decimal integer texts. These read them as the C
// library's atoi and atof do, but with no undefined behaviour on any text and no dependence on
// the process locale.

#include <string_view>

#include "platform/mfc/CString.h"

// The most characters that each view field holds, typed or given on the command line.
inline constexpr int kRangeChars = 7;
inline constexpr int kTiltChars = 2;
inline constexpr int kHeadingChars = 3;

// atoi: leading white space, an optional sign, then digits up to the first other character;
// no digits give 0. A value beyond the range of int gives the nearest end of that range.
int ViewTextToInt(std::string_view text);

// atof, for the decimal forms only.
double ViewTextToDouble(std::string_view text);

// The canonical form "%d" gives of ViewTextToInt: "05" gives "5", "" and "-" give "0".
CString CanonicalViewText(std::string_view text);

// Brings the view texts into the bounds that the Convert command gives them: the range between
// 10 and 2000000, the tilt to at most 90, the heading to at most 359.
void BoundViewTexts(CString& range, CString& tilt, CString& heading);
