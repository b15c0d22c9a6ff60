// One conversion timed from inside its own process, so that the figure of a Windows build
// under Wine holds none of Wine's start-up: `ostrel-bench-child DOCUMENT LOG OUT` converts LOG
// into OUT as the benchmark's DOCUMENT (default, time, time-without-data, simplify, kmz, gpx)
// and prints the seconds that opening the files, converting and closing them took.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include "bench/ConvertFile.h"

int main(int argc, char** argv) {
    const std::pair<const char*, BenchDocument> documents[] = {
        {"default", BenchDocument::Default},
        {"time", BenchDocument::Timed},
        {"time-without-data", BenchDocument::TimedWithoutData},
        {"simplify", BenchDocument::Simplified},
        {"kmz", BenchDocument::Kmz},
        {"gpx", BenchDocument::Gpx},
        {"color-by", BenchDocument::Colored},
        {"stats", BenchDocument::Statistics},
        {"geojson", BenchDocument::GeoJson}};
    for (const auto& [name, document] : documents) {
        if (argc == 4 && std::strcmp(argv[1], name) == 0) {
            const auto start = std::chrono::steady_clock::now();
            const int status = ConvertForBench(argv[2], argv[3], document);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            std::printf("%.6f\n", took.count());
            return status;
        }
    }
    std::fprintf(stderr,
                 "usage: ostrel-bench-child default|time|time-without-data|simplify|kmz|gpx LOG "
                 "OUT\n");
    return 2;
}
