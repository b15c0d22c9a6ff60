// The simplification's promise, checked by a computation of its own: every fix of a segment
// lies within the tolerance of the simplified path, and the path is a subsequence of the
// segment that keeps its ends. The check measures each fix's distance to every kept arc with
// the navigators' cross-track and along-track formulas, from bearings, which share nothing
// with the vectors that the simplification works with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "convert/track/Fixes.h"
#include "convert/track/GreatCircle.h"
#include "convert/track/SimplifyTrack.h"

namespace {

using convert::Fix;

constexpr double kRadius = convert::kEarthRadius;  // the sphere the distances are taken on
constexpr double kPi = std::numbers::pi;
constexpr double kMetresPerDegree = kRadius * kPi / 180;

double Radians(double degrees) {
    return degrees * kPi / 180;
}

// The angular distance between two fixes, from the haversine.
double Angle(const Fix& a, const Fix& b) {
    const double dLat = Radians(b.latitude - a.latitude);
    const double dLon = Radians(b.longitude - a.longitude);
    const double h = std::pow(std::sin(dLat / 2), 2) + std::cos(Radians(a.latitude)) *
                                                           std::cos(Radians(b.latitude)) *
                                                           std::pow(std::sin(dLon / 2), 2);
    return 2 * std::asin(std::sqrt(std::min(1.0, h)));
}

double Bearing(const Fix& from, const Fix& to) {
    const double f = Radians(from.latitude);
    const double t = Radians(to.latitude);
    const double dLon = Radians(to.longitude - from.longitude);
    return std::atan2(std::sin(dLon) * std::cos(t),
                      std::cos(f) * std::sin(t) - std::sin(f) * std::cos(t) * std::cos(dLon));
}

// Metres from p to the nearest point of the shorter arc from a to b: the cross-track distance
// where the perpendicular's foot falls between a and b (the angles at both ends at most a
// right angle), else the nearer end.
double ReferenceDistance(const Fix& p, const Fix& a, const Fix& b) {
    const double ap = Angle(a, p);
    const double bp = Angle(b, p);
    if (Angle(a, b) > 0 && ap > 0 && bp > 0 && std::cos(Bearing(a, p) - Bearing(a, b)) >= 0 &&
        std::cos(Bearing(b, p) - Bearing(b, a)) >= 0) {
        return kRadius *
               std::fabs(std::asin(std::sin(ap) * std::sin(Bearing(a, p) - Bearing(a, b))));
    }
    return kRadius * std::min(ap, bp);
}

Fix At(double latitude, double longitude) {
    Fix fix;
    fix.latitude = latitude;
    fix.longitude = longitude;
    return fix;
}

// Points given in metres east and north of an origin, as positions.
std::vector<Fix> Around(double latitude, double longitude,
                        const std::vector<std::pair<double, double>>& metres) {
    std::vector<Fix> fixes;
    for (const auto& [east, north] : metres) {
        const double lat = latitude + north / kMetresPerDegree;
        double lon = longitude + east / (kMetresPerDegree * std::cos(Radians(latitude)));
        lon = lon > 180 ? lon - 360 : lon < -180 ? lon + 360 : lon;
        fixes.push_back(At(lat, lon));
    }
    return fixes;
}

std::vector<std::pair<double, double>> NoisyWalk(std::size_t n, unsigned seed, double step,
                                                 double noise) {
    std::mt19937 random(seed);
    std::normal_distribution<double> jitter(0, noise);
    std::normal_distribution<double> turn(0, 0.3);
    std::vector<std::pair<double, double>> points;
    double x = 0, y = 0, heading = 0;
    for (std::size_t i = 0; i < n; ++i) {
        heading += turn(random);
        x += step * std::cos(heading);
        y += step * std::sin(heading);
        points.emplace_back(x + jitter(random), y + jitter(random));
    }
    return points;
}

std::vector<std::pair<double, double>> Spiral(std::size_t n, double spacing) {
    std::vector<std::pair<double, double>> points;
    double angle = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double radius = spacing * (1 + angle / (2 * kPi));
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
        angle += spacing / 2 / radius;
    }
    return points;
}

std::vector<std::pair<double, double>> ZigZag(std::size_t n, double amplitude) {
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < n; ++i) {
        points.emplace_back(10.0 * static_cast<double>(i), i % 2 == 0 ? -amplitude : amplitude);
    }
    return points;
}

// A zig-zag whose swing decays from `from` to `to` metres: the farthest fix of each span is
// next to its start, which split alone would split a span of n fixes n times.
std::vector<std::pair<double, double>> DecayingZigZag(std::size_t n, double from, double to) {
    std::vector<std::pair<double, double>> points;
    const double decay = std::pow(to / from, 1.0 / static_cast<double>(n));
    double swing = from;
    for (std::size_t i = 0; i < n; ++i) {
        points.emplace_back(2.0 * static_cast<double>(i), i % 2 == 0 ? -swing : swing);
        swing *= decay;
    }
    return points;
}

// Survey lanes: 200 m east, 5 m north, 200 m west, and again, a fix every metre.
std::vector<std::pair<double, double>> SurveyLanes(std::size_t n) {
    std::vector<std::pair<double, double>> points;
    std::mt19937 random(9);
    std::normal_distribution<double> jitter(0, 0.2);
    for (std::size_t i = 0; i < n; ++i) {
        const double along = static_cast<double>(i % 200);
        const double lane = static_cast<double>(i / 200);
        points.emplace_back((i / 200) % 2 == 0 ? along : 200 - along, 5 * lane + jitter(random));
    }
    return points;
}

// A walk over the north pole, in metres from it.
std::vector<Fix> OverThePole(std::size_t n) {
    std::vector<Fix> fixes;
    for (const auto& [x, y] : NoisyWalk(n, 7, 3, 1)) {
        const double east = x - 1500;  // starts on one side, crosses near the pole
        const double r = std::hypot(east, y + 20);
        fixes.push_back(At(90 - r / kMetresPerDegree, std::atan2(y + 20, east) * 180 / kPi));
    }
    return fixes;
}

struct Shape {
    const char* name;
    std::vector<Fix> fixes;
    double tolerance;
};

// The largest distance from a fix to the simplified path that any check found, as a share of
// the tolerance, for the record.
double g_largest = 0;

// Checks `simplified` against `original`, one segment: what is wrong, or "".
std::string Check(const std::vector<Fix>& original, const std::vector<Fix>& simplified,
                  double tolerance, bool brute) {
    if (simplified.empty() != original.empty()) {
        return "the ends were not kept";
    }
    if (original.empty()) {
        return "";
    }
    // A subsequence, found by position, that begins and ends where the segment does.
    std::vector<std::size_t> at;
    std::size_t next = 0;
    for (const Fix& kept : simplified) {
        while (next < original.size() &&
               !(original[next].latitude == kept.latitude &&
                 original[next].longitude == kept.longitude && original[next].line == kept.line)) {
            ++next;
        }
        if (next == original.size()) {
            return "a kept fix that is not in the segment, in order";
        }
        at.push_back(next++);
    }
    if (at.front() != 0 || at.back() != original.size() - 1) {
        return "the first or last fix was left out";
    }
    for (std::size_t k = 0; k + 1 < at.size(); ++k) {
        for (std::size_t i = at[k] + 1; i < at[k + 1]; ++i) {
            double distance = ReferenceDistance(original[i], simplified[k], simplified[k + 1]);
            if (brute) {
                for (std::size_t j = 0; j + 1 < simplified.size(); ++j) {
                    distance = std::min(
                        distance, ReferenceDistance(original[i], simplified[j], simplified[j + 1]));
                }
            }
            g_largest = std::max(g_largest, distance / tolerance);
            // Within the tolerance, but for the 0.1% the measure may be off by.
            if (distance > tolerance * 1.001) {
                return "fix " + std::to_string(i) + " lies " + std::to_string(distance) +
                       " m from the path";
            }
        }
    }
    return "";
}

// One segment, its fixes numbered so that repeated positions are told apart.
std::vector<Fix> Numbered(std::vector<Fix> fixes) {
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        fixes[i].line = static_cast<std::uint32_t>(i);
        fixes[i].segmentStart = i == 0;
    }
    return fixes;
}

std::vector<Fix> Simplified(const std::vector<Fix>& fixes, double tolerance) {
    std::vector<Fix> simplified = fixes;
    convert::SimplifyTrack(simplified, tolerance);
    return simplified;
}

TEST(SimplifyTrackTest, EveryFixLiesWithinTheToleranceOfThePath) {
    std::vector<Fix> duplicates(50, At(48.1, 11.5));
    const std::vector<Fix> away = Around(48.1, 11.5, {{0, 0}, {30, 0}, {30, 30}});
    for (int lap = 0; lap < 20; ++lap) {
        duplicates.insert(duplicates.end(), away.begin(), away.end());
    }
    const Shape shapes[] = {
        {"a noisy walk", Around(48.1, 11.5, NoisyWalk(2000, 1, 1.4, 2)), 5},
        {"a noisy walk, 0.5 m", Around(-33.9, 151.2, NoisyWalk(2000, 2, 1.4, 2)), 0.5},
        {"a noisy drive, 50 m", Around(60, -150, NoisyWalk(3000, 3, 15, 3)), 50},
        {"a spiral", Around(48.1, 11.5, Spiral(3000, 20)), 5},
        {"a zig-zag wider than the tolerance", Around(48.1, 11.5, ZigZag(1000, 20)), 5},
        {"a zig-zag narrower than it", Around(48.1, 11.5, ZigZag(1000, 2)), 5},
        {"a straight line", Around(0, 0, ZigZag(1000, 0)), 1},
        {"across the antimeridian", Around(-16.8, 179.99, NoisyWalk(2000, 4, 5, 2)), 5},
        {"across the antimeridian, westward", Around(65.9, -179.99, ZigZag(500, 30)), 5},
        {"over the pole", OverThePole(2000), 5},
        {"the south pole itself",
         {At(-89.9999, 0), At(-90, 0), At(-89.9999, 90), At(-89.9999, 180)},
         1},
        {"duplicates and laps", duplicates, 5},
        {"one fix", {At(48.1, 11.5)}, 5},
        {"two fixes", {At(48.1, 11.5), At(48.2, 11.6)}, 5},
        {"two that coincide", {At(48.1, 11.5), At(48.1, 11.5)}, 5},
        {"no fix", {}, 5},
        {"a continent, 1 km", Around(45, 0, NoisyWalk(1000, 5, 5000, 500)), 1000},
        // Long enough that the splits through the middle take over from the plain rule.
        {"a decaying zig-zag", Around(48.1, 11.5, DecayingZigZag(3000, 500, 0.2)), 1},
        {"survey lanes", Around(48.1, 11.5, SurveyLanes(3000)), 1},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::vector<Fix> fixes = Numbered(shape.fixes);
        const std::vector<Fix> simplified = Simplified(fixes, shape.tolerance);
        EXPECT_EQ(Check(fixes, simplified, shape.tolerance, true), "");
        if (std::string(shape.name) == "a straight line") {
            EXPECT_EQ(simplified.size(), 2u);
        }
        if (std::string(shape.name) == "a zig-zag wider than the tolerance") {
            EXPECT_EQ(simplified.size(), shape.fixes.size());
        }
    }
    std::cout << "largest distance from a fix to its simplified path: " << g_largest
              << " of the tolerance\n";
}

// A budget of fixes: the path holds exactly that many (or all), its ends always, no fix left
// out lies farther from it than the distance returned, and with a tolerance that the budget
// allows, the path is the tolerance's.
TEST(SimplifyTrackTest, ABudgetOfFixesKeepsTheFarthestFirst) {
    const std::vector<Fix> walk = Numbered(Around(48.1, 11.5, NoisyWalk(3000, 8, 1.4, 2)));
    for (const std::size_t budget : {2u, 3u, 10u, 200u, 2999u, 3000u, 5000u}) {
        SCOPED_TRACE(budget);
        std::vector<Fix> kept = walk;
        const double within = convert::SimplifyTrackToBudget(kept, budget, std::nullopt);
        EXPECT_EQ(kept.size(), std::min<std::size_t>(budget, walk.size()));
        EXPECT_EQ(Check(walk, kept, within, false), "");
        EXPECT_EQ(within == 0, kept.size() == walk.size());
    }
    std::vector<Fix> byTolerance = walk;
    convert::SimplifyTrack(byTolerance, 5);
    std::vector<Fix> byBoth = walk;
    EXPECT_LE(convert::SimplifyTrackToBudget(byBoth, 100'000, 5.0), 5);
    ASSERT_EQ(byBoth.size(), byTolerance.size());
    for (std::size_t i = 0; i < byBoth.size(); ++i) {
        EXPECT_EQ(byBoth[i].line, byTolerance[i].line);
    }
    std::vector<Fix> tight = walk;
    convert::SimplifyTrackToBudget(tight, 50, 5.0);
    EXPECT_EQ(tight.size(), 50u);

    // Shapes whose spans split next to their ends, where the middles are kept as well: the
    // budget and the distance returned still hold.
    const std::vector<Fix> slow[] = {
        Numbered(Around(48.1, 11.5, DecayingZigZag(3000, 500, 0.2))),
        Numbered(Around(48.1, 11.5, SurveyLanes(3000))),
    };
    for (const std::vector<Fix>& shape : slow) {
        for (const std::size_t budget : {40u, 1500u}) {
            SCOPED_TRACE(budget);
            std::vector<Fix> kept = shape;
            const double within = convert::SimplifyTrackToBudget(kept, budget, std::nullopt);
            EXPECT_EQ(kept.size(), budget);
            EXPECT_EQ(Check(shape, kept, within, false), "");
        }
    }

    // Three segments need their six ends, whatever the budget.
    std::vector<Fix> three = walk;
    for (const std::size_t start : {0u, 1000u, 2000u}) {
        three[start].segmentStart = true;
    }
    convert::SimplifyTrackToBudget(three, 2, std::nullopt);
    ASSERT_EQ(three.size(), 6u);
    EXPECT_EQ(three[1].line, 999u);
    EXPECT_EQ(three[2].line, 1000u);
    EXPECT_EQ(three[5].line, 2999u);
}

// A segment longer than the positions that the simplification keeps at hand, and several
// segments in one list, each simplified on its own.
TEST(SimplifyTrackTest, LongSegmentsAndSegmentsOfOneList) {
    const std::vector<Fix> walk = Numbered(Around(48.1, 11.5, NoisyWalk(400'000, 6, 1.4, 2)));
    EXPECT_EQ(Check(walk, Simplified(walk, 5), 5, false), "");

    std::vector<Fix> fixes;
    std::vector<std::size_t> starts;
    for (unsigned seed = 10; seed < 14; ++seed) {
        starts.push_back(fixes.size());
        const std::vector<Fix> part =
            Around(48.1, 11.5, NoisyWalk(seed == 12 ? 1 : 700, seed, 2, 2));
        fixes.insert(fixes.end(), part.begin(), part.end());
    }
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        fixes[i].line = static_cast<std::uint32_t>(i);
        fixes[i].segmentStart = std::find(starts.begin(), starts.end(), i) != starts.end();
    }
    std::vector<Fix> simplified = fixes;
    convert::SimplifyTrack(simplified, 5);
    starts.push_back(fixes.size());
    std::size_t from = 0;
    for (std::size_t s = 0; s + 1 < starts.size(); ++s) {
        SCOPED_TRACE(s);
        const std::vector<Fix> segment(fixes.begin() + static_cast<long>(starts[s]),
                                       fixes.begin() + static_cast<long>(starts[s + 1]));
        std::size_t to = from + 1;
        while (to < simplified.size() && !simplified[to].segmentStart) {
            ++to;
        }
        ASSERT_TRUE(simplified[from].segmentStart);
        const std::vector<Fix> kept(simplified.begin() + static_cast<long>(from),
                                    simplified.begin() + static_cast<long>(to));
        EXPECT_EQ(Check(segment, kept, 5, true), "");
        from = to;
    }
    EXPECT_EQ(from, simplified.size());
}

// The simplification's distance against the reference's, on random positions all over the
// globe and at every scale from centimetres to thousands of kilometres: within 0.1%.
TEST(SimplifyTrackTest, ItsDistanceIsTheGroundDistance) {
    std::mt19937 random(9);
    std::uniform_real_distribution<double> unit(0, 1);
    double worst = 0;
    for (int i = 0; i < 200'000; ++i) {
        const double scale = std::pow(10.0, -7 + 5 * unit(random));  // degrees
        const double lat = std::asin(2 * unit(random) - 1) * 180 / kPi * 0.999;
        const double lon = 360 * unit(random) - 180;
        const auto near = [&] {
            return At(std::clamp(lat + scale * (2 * unit(random) - 1), -90.0, 90.0),
                      lon + scale * (2 * unit(random) - 1));
        };
        const Fix a = near(), b = near(), p = near();
        const double reference = ReferenceDistance(p, a, b);
        const double ours = convert::DistanceToArc(p, a, b);
        // Below a millimetre the reference's own rounding is all there is to compare.
        if (reference > 1e-3) {
            worst = std::max(worst, std::fabs(ours - reference) / reference);
        } else {
            EXPECT_LT(ours, 2e-3);
        }
    }
    EXPECT_LT(worst, 1e-3);
    std::cout << "largest relative difference from the reference: " << worst << "\n";
}

TEST(SimplifyTrackTest, GroundDistanceIsTheHaversineOnTheMeanRadius) {
    // A degree of a meridian, and a quarter of the equator.
    EXPECT_NEAR(convert::GroundDistance(0, 0, 0, 1), kRadius * kPi / 180, 1e-6);
    EXPECT_NEAR(convert::GroundDistance(-45, 0, 45, 0), kRadius * kPi / 2, 1e-6);
    EXPECT_NEAR(convert::GroundDistance(179.9999, 10, -179.9999, 10),
                kRadius * Radians(0.0002) * std::cos(Radians(10)), 1e-6);
    EXPECT_EQ(convert::GroundDistance(11.5, 48.1, 11.5, 48.1), 0);
}

}  // namespace
