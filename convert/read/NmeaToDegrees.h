#pragma once

#include <string_view>

namespace convert {

// NMEA degrees-and-minutes text with its hemisphere letter ("4807.038N") to signed decimal
// degrees: S and W give a negative value. Finite for every text.
double NmeaToDegrees(std::string_view coordinates);

}  // namespace convert
