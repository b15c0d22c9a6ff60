#pragma once
// Distances on the ground, taken on a sphere of the earth's mean radius.

namespace convert {

inline constexpr double kEarthRadius = 6371008.8;  // metres

// The great-circle distance in metres between two positions in decimal degrees, in the
// haversine form, which stays exact for positions a few centimetres apart.
double GroundDistance(double longitude1, double latitude1, double longitude2, double latitude2);

}  // namespace convert
