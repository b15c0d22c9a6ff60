#include "bench/SimplifyGrowth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "convert/track/Fixes.h"
#include "convert/track/GreatCircle.h"
#include "convert/track/SimplifyTrack.h"

namespace {

constexpr double kTolerance = 1;  // metres
constexpr double kMetresPerDegree = convert::kEarthRadius * std::numbers::pi / 180;

std::vector<convert::Fix> Segment(std::size_t n) {
    std::vector<convert::Fix> fixes(n);
    fixes[0].segmentStart = true;
    return fixes;
}

// A drive at 1 Hz: a speed and heading that wander, and a receiver's noise of about 2 m.
std::vector<convert::Fix> Drive(std::size_t n) {
    std::vector<convert::Fix> fixes = Segment(n);
    std::mt19937_64 random(1);
    std::normal_distribution<double> noise(0, 2);
    std::normal_distribution<double> turn(0, 0.05);
    double x = 0, y = 0, heading = 0, speed = 12;
    for (convert::Fix& fix : fixes) {
        heading += turn(random);
        speed = std::clamp(speed + noise(random) / 4, 0.0, 35.0);
        x += speed * std::cos(heading);
        y += speed * std::sin(heading);
        // Wrapped into a square of about 200 km around 48°N 11°E, as a long drive stays near.
        const double east = std::fmod(std::fabs(x), 200e3) + noise(random);
        const double north = std::fmod(std::fabs(y), 200e3) + noise(random);
        fix.latitude = 48 + north / kMetresPerDegree;
        fix.longitude = 11 + east / (kMetresPerDegree * std::cos(48 * std::numbers::pi / 180));
    }
    return fixes;
}

// A random walk: steps of about 5 m in any direction.
std::vector<convert::Fix> RandomWalk(std::size_t n) {
    std::vector<convert::Fix> fixes = Segment(n);
    std::mt19937_64 random(2);
    std::normal_distribution<double> step(0, 5);
    double x = 0, y = 0;
    for (convert::Fix& fix : fixes) {
        x += step(random);
        y += step(random);
        fix.latitude = 48 + y / kMetresPerDegree;
        fix.longitude = 11 + x / (kMetresPerDegree * std::cos(48 * std::numbers::pi / 180));
    }
    return fixes;
}

// A receiver that stands still: its noise of about 2 m around one place.
std::vector<convert::Fix> Stationary(std::size_t n) {
    std::vector<convert::Fix> fixes = Segment(n);
    std::mt19937_64 random(3);
    std::normal_distribution<double> noise(0, 2);
    for (convert::Fix& fix : fixes) {
        fix.latitude = 48 + noise(random) / kMetresPerDegree;
        fix.longitude = 11 + noise(random) / (kMetresPerDegree * 0.669);
    }
    return fixes;
}

// Laps of a 500 m circle, a fix every 5 m, with 0.5 m of noise.
std::vector<convert::Fix> Laps(std::size_t n) {
    std::vector<convert::Fix> fixes = Segment(n);
    std::mt19937_64 random(4);
    std::normal_distribution<double> noise(0, 0.5);
    for (std::size_t i = 0; i < n; ++i) {
        const double angle = static_cast<double>(i) * 5 / 500;
        fixes[i].latitude = 48 + (500 * std::sin(angle) + noise(random)) / kMetresPerDegree;
        fixes[i].longitude =
            11 + (500 * std::cos(angle) + noise(random)) / (kMetresPerDegree * 0.669);
    }
    return fixes;
}

// Survey lanes: 1 km east, 10 m north, 1 km west, and again, a fix every metre with 0.2 m of
// noise.
std::vector<convert::Fix> SurveyLanes(std::size_t n) {
    std::vector<convert::Fix> fixes = Segment(n);
    std::mt19937_64 random(5);
    std::normal_distribution<double> noise(0, 0.2);
    constexpr std::size_t kLane = 1000;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t lane = i / kLane;
        const double along = static_cast<double>(i % kLane);
        const double east = lane % 2 == 0 ? along : kLane - along;
        fixes[i].latitude =
            48 + (10.0 * static_cast<double>(lane) + noise(random)) / kMetresPerDegree;
        fixes[i].longitude = 11 + (east + noise(random)) / (kMetresPerDegree * 0.669);
    }
    return fixes;
}

// An outward spiral whose turns lie 20 m apart, a fix every 10 m.
std::vector<convert::Fix> Spiral(std::size_t n) {
    std::vector<convert::Fix> fixes = Segment(n);
    double angle = 0;
    for (convert::Fix& fix : fixes) {
        const double radius = 20 + 20 * angle / (2 * std::numbers::pi);
        angle += 10 / radius;
        fix.latitude = 48 + radius * std::sin(angle) / kMetresPerDegree;
        fix.longitude = 11 + radius * std::cos(angle) / kMetresPerDegree;
    }
    return fixes;
}

// East along a parallel, 10 m a fix, 20 m north and south of it in turn.
std::vector<convert::Fix> ZigZag(std::size_t n) {
    std::vector<convert::Fix> fixes = Segment(n);
    for (std::size_t i = 0; i < n; ++i) {
        fixes[i].latitude = 48 + (i % 2 == 0 ? -20.0 : 20.0) / kMetresPerDegree;
        fixes[i].longitude = 11 + 10.0 * static_cast<double>(i) / kMetresPerDegree;
    }
    return fixes;
}

// The zig-zag of a decaying swing, 1 km at first and 2 m at the end: each span's farthest fix
// is its second, so that the plain rule splits a span of n fixes n times.
std::vector<convert::Fix> DecayingZigZag(std::size_t n) {
    std::vector<convert::Fix> fixes = Segment(n);
    const double decay = std::exp(std::log(2.0 / 1000) / static_cast<double>(n));
    double swing = 1000;
    for (std::size_t i = 0; i < n; ++i) {
        fixes[i].latitude = 48 + (i % 2 == 0 ? -swing : swing) / kMetresPerDegree;
        fixes[i].longitude = 11 + 1.0 * static_cast<double>(i) / kMetresPerDegree;
        swing *= decay;
    }
    return fixes;
}

template <typename Simplify>
double Seconds(std::vector<convert::Fix>& fixes, const Simplify& simplify) {
    const auto start = std::chrono::steady_clock::now();
    simplify(fixes);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Measure(const char* shape, std::vector<convert::Fix> (*make)(std::size_t), std::size_t n) {
    std::vector<convert::Fix> fixes = make(n);
    std::vector<convert::Fix> budgeted = fixes;
    const double seconds =
        Seconds(fixes, [](std::vector<convert::Fix>& f) { convert::SimplifyTrack(f, kTolerance); });
    const double toBudget = Seconds(budgeted, [n](std::vector<convert::Fix>& f) {
        convert::SimplifyTrackToBudget(f, n / 10, std::nullopt);
    });
    const double size = static_cast<double>(n);
    std::printf("%-16s %11zu %11zu %10.3f %14.2f %12.3f\n", shape, n, fixes.size(), seconds,
                seconds * 1e9 / (size * std::log2(size)), toBudget);
}

}  // namespace

int SimplifyGrowth(double millions) {
    const auto most = static_cast<std::size_t>(millions * 1e6);
    const struct {
        const char* name;
        std::vector<convert::Fix> (*make)(std::size_t);
    } shapes[] = {{"random walk", RandomWalk},   {"drive", Drive},
                  {"stationary", Stationary},    {"laps", Laps},
                  {"survey lanes", SurveyLanes}, {"spiral", Spiral},
                  {"zig-zag", ZigZag},           {"decaying zig-zag", DecayingZigZag}};
    std::printf("%-16s %11s %11s %10s %14s %12s\n", "shape", "fixes", "kept", "seconds",
                "ns/(n log2 n)", "n/10 points");
    for (const auto& shape : shapes) {
        for (std::size_t n = 250'000; n <= most; n *= 2) {
            Measure(shape.name, shape.make, n);
        }
    }
    return 0;
}
