#pragma once

#include "platform/kernel/WinTypes.h"

namespace kml {

// The length of the line at `start`, its line end ("\r" or "\n") included when it has one;
// `remaining` when the line runs to the end of the data. Never reads past `remaining` bytes,
// and holds for every `remaining` up to 0xFFFFFFFF: no index is advanced past the top.
DWORD LineLength(const char* start, DWORD remaining);

}  // namespace kml
