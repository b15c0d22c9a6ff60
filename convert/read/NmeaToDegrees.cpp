#include "convert/read/NmeaToDegrees.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "convert/read/DecimalPrefix.h"

namespace convert {

double NmeaToDegrees(std::string_view text) {
    double sign = 1.0;
    const std::string_view gpsCoords =
        text.size() >= 2 ? text.substr(0, text.size() - 1) : std::string_view();
    if (!text.empty() && (text.back() == 'S' || text.back() == 'W')) {
        sign = -1.0;
    }
    const double value = ReadDecimalPrefix(gpsCoords);

    double degrees = 0.0;
    double minutes = 0.0;
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    if (value > kLowest - 1.0 && value < kHighest + 1.0) {
        const auto whole = static_cast<std::int32_t>(value);
        degrees = whole / 100;
        minutes = value - (whole / 100) * 100;
    } else {
        // Beyond 32 bits the split goes on as if the integer were wide enough; fmod is exact,
        // so the result stays finite even at the largest double.
        degrees = std::trunc(value / 100.0);
        minutes = std::fmod(value, 100.0);
    }
    return (degrees + minutes / 60.0) * sign;
}

}  // namespace convert
