#pragma once
// The Start and End icons that a KMZ carries, and the arrow of --points, as PNG files
// (res/icons/point-*.png, drawn by scripts/make-point-icons.py).

#include <string_view>

namespace convert {

// Their names inside a KMZ, as its document refers to them: attached before anything else.
inline constexpr std::string_view kKmzStartIcon = "files/start.png";
inline constexpr std::string_view kKmzEndIcon = "files/end.png";

std::string_view StartIconPng();
std::string_view EndIconPng();
std::string_view ArrowIconPng();

}  // namespace convert
