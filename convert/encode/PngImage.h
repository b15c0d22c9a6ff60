#pragma once
// A PNG file of an image of 8-bit RGBA pixels, row by row from the top.

#include <cstddef>
#include <string>
#include <vector>

namespace convert {

std::string PngImage(std::size_t width, std::size_t height, const std::vector<unsigned char>& rgba);

}  // namespace convert
