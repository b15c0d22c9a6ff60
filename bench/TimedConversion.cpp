// One conversion timed from inside its own process, so that the figure of a Windows build
// under Wine holds none of Wine's start-up: `ostrel-bench-child DOCUMENT LOG OUT` converts LOG
// into OUT as the benchmark's DOCUMENT (kBenchDocuments: default, time, ..., geojson) and prints
// the seconds that opening the files, converting and closing them took.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "bench/ConvertFile.h"

int main(int argc, char** argv) {
    if (const std::optional<BenchDocument> document =
            argc == 4 ? BenchDocumentNamed(argv[1]) : std::nullopt) {
        const auto start = std::chrono::steady_clock::now();
        const int status = ConvertForBench(argv[2], argv[3], *document);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%.6f\n", took.count());
        return status;
    }
    std::string names;
    for (const BenchDocumentName& row : kBenchDocuments) {
        names.append(names.empty() ? "" : "|").append(row.name);
    }
    std::fprintf(stderr, "usage: ostrel-bench-child %s LOG OUT\n", names.c_str());
    return 2;
}
