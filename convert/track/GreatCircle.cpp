/*
 * Gives the haversine distance between two points in degrees, in the unit of kEarthRadius.
 */
#include "convert/track/GreatCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace convert {

double GroundDistance(double longitude1, double latitude1, double longitude2, double latitude2) {
    constexpr double kRadians = std::numbers::pi / 180;
    const double sinLatitude = std::sin((latitude2 - latitude1) * kRadians / 2);
    // Squared below, so crossing the 180th meridian needs no special case: 179 to -179 counts as 2
    // degrees apart.
    const double sinLongitude = std::sin((longitude2 - longitude1) * kRadians / 2);
    const double haversine = sinLatitude * sinLatitude + std::cos(latitude1 * kRadians) *
                                                             std::cos(latitude2 * kRadians) *
                                                             sinLongitude * sinLongitude;
    // Rounding can push the value just past 1, where asin would give NaN.
    return 2 * kEarthRadius * std::asin(std::sqrt(std::clamp(haversine, 0.0, 1.0)));
}

}  // namespace convert
