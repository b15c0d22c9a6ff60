#pragma once

#include <string>
#include <string_view>

namespace cli {

// How a message about the file `name` begins: "ostrel-convert: NAME: ", the name escaped.
std::string MessagePrefix(std::string_view name);

}  // namespace cli
