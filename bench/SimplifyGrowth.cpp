#include "bench/SimplifyGrowth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "convert/Fixes.h"
#include "convert/GreatCircle.h"
#include "convert/SimplifyTrack.h"

namespace {

constexpr double kTolerance = 5;  // metres
constexpr double kMetresPerDegree = kml::kEarthRadius * std::numbers::pi / 180;

std::vector<kml::Fix> Segment(std::size_t n) {
    std::vector<kml::Fix> fixes(n);
    fixes[0].segmentStart = true;
    return fixes;
}

// A drive at 1 Hz: a speed and heading that wander, and a receiver's noise of about 2 m.
std::vector<kml::Fix> Drive(std::size_t n) {
    std::vector<kml::Fix> fixes = Segment(n);
    std::mt19937_64 random(1);
    std::normal_distribution<double> noise(0, 2);
    std::normal_distribution<double> turn(0, 0.05);
    double x = 0, y = 0, heading = 0, speed = 12;
    for (kml::Fix& fix : fixes) {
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

// An outward spiral whose turns lie 20 m apart, a fix every 10 m.
std::vector<kml::Fix> Spiral(std::size_t n) {
    std::vector<kml::Fix> fixes = Segment(n);
    double angle = 0;
    for (kml::Fix& fix : fixes) {
        const double radius = 20 + 20 * angle / (2 * std::numbers::pi);
        angle += 10 / radius;
        fix.latitude = 48 + radius * std::sin(angle) / kMetresPerDegree;
        fix.longitude = 11 + radius * std::cos(angle) / kMetresPerDegree;
    }
    return fixes;
}

// East along a parallel, 10 m a fix, 20 m north and south of it in turn.
std::vector<kml::Fix> ZigZag(std::size_t n) {
    std::vector<kml::Fix> fixes = Segment(n);
    for (std::size_t i = 0; i < n; ++i) {
        fixes[i].latitude = 48 + (i % 2 == 0 ? -20.0 : 20.0) / kMetresPerDegree;
        fixes[i].longitude = 11 + 10.0 * static_cast<double>(i) / kMetresPerDegree;
    }
    return fixes;
}

void Measure(const char* shape, std::vector<kml::Fix> (*make)(std::size_t), std::size_t n) {
    std::vector<kml::Fix> fixes = make(n);
    const auto start = std::chrono::steady_clock::now();
    kml::SimplifyTrack(fixes, kTolerance);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double size = static_cast<double>(n);
    std::printf("%-8s %11zu %11zu %10.3f %14.2f\n", shape, n, fixes.size(), seconds,
                seconds * 1e9 / (size * std::log2(size)));
}

}  // namespace

int SimplifyGrowth(double millions) {
    const auto n = static_cast<std::size_t>(millions * 1e6);
    std::printf("%-8s %11s %11s %10s %14s\n", "shape", "fixes", "kept", "seconds", "ns/(n log2 n)");
    for (const std::size_t size : {n / 4, n / 2, n}) {
        Measure("drive", Drive, size);
    }
    for (const std::size_t size : {n / 40, n / 20, n / 10}) {
        Measure("spiral", Spiral, size);
    }
    for (const std::size_t size : {n / 40, n / 20, n / 10}) {
        Measure("zig-zag", ZigZag, size);
    }
    return 0;
}
