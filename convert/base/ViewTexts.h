#pragma once

#include <string_view>

namespace convert {

// The camera's texts, as the dialog's fields hold them after the Convert command's bounds.
struct ViewTexts {
    std::string_view range;
    std::string_view tilt;
    std::string_view heading;
};

}  // namespace convert
