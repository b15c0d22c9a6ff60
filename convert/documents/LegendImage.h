#pragma once
// The legend of a coloured path as an image, for a KMZ's ScreenOverlay: the field's name above a
// swatch of the colour of each bucket that the path uses, with its label, on a pale panel.

#include <string>

#include "convert/documents/ColorScale.h"

namespace convert {

// Its PNG file.
std::string LegendPng(const ColorScale& scale);

}  // namespace convert
