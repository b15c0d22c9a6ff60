/*
 * Puts the program's name and the file's before a message.
 */
#include "cli/MessagePrefix.h"

#include "convert/runs/FileNames.h"

namespace cli {

std::string MessagePrefix(std::string_view name) {
    return "ostrel-convert: " + convert::EscapedName(name) + ": ";
}

}  // namespace cli
