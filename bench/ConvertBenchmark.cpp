// Converts a generated log of realistic receiver output and prints throughput and peak memory
// beside three floors measured in the same run: reading the log; writing the same output
// lines with one write(2) each; and the physical floor, reading the log and writing the same
// document in 1 MiB writes. Every measurement runs in a fresh process of its own, so that
// its peak resident memory is its own. Beside the default conversion, the same log with its
// track in time (ostrel-convert --time), that track simplified to 5 m (--simplify 5m), and
// the same document as a KMZ and as GPX, with its path coloured by speed, and the statistics
// alone (--stats), in the same runs.
//
//   ostrel-bench [--size-mb N] [--source LOG] [--dir DIR] [--runs N]
//
// Building blocks for bench/make-report:
//   ostrel-bench --generate FILE SIZE_MB [SOURCE]   writes a log of that size
//   ostrel-bench --measure COMMAND [ARGS...]        prints "seconds peak_kib user system"
//   ostrel-bench --floors LOG KML                   prints the three floors' seconds: read,
//                                                   one write per line, read + 1 MiB writes
//   ostrel-bench --breakdown LOG KML [RUNS]         where the conversion's time goes, stage
//                                                   by stage (Breakdown.h)
//   ostrel-bench --simplify-growth [MILLIONS]       the simplification alone on generated
//                                                   segments of eight shapes (SimplifyGrowth.h)

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/Breakdown.h"
#include "bench/ConvertFile.h"
#include "bench/SimplifyGrowth.h"
#include "platform/mfc/CMemoryException.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string Checksummed(const std::string& body) {
    unsigned char sum = 0;
    for (char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// One second of a moving receiver: GGA, GSA, three GSV and RMC, as a SiRF chip writes them. It
// drives the same hour's way again and again, while its clock and date go on, so that a track
// in time keeps every second.
std::string OneSecond(int second) {
    const int way = second % 3600;
    const double lat = 3747.0873 + way * 0.0011;
    const double lon = 17518.8938 + way * 0.0007;
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d.000", (second / 3600) % 24, (second / 60) % 60,
                  second % 60);
    char gga[128];
    std::snprintf(gga, sizeof gga, "GPGGA,%s,%.4f,S,%.4f,E,1,08,1.1,%.1f,M,23.7,M,,0000", time, lat,
                  lon, 59.9 + (way % 17) * 0.1);
    // From 1 December 2014, for the 28 days that a log of gigabytes may span.
    char rmc[128];
    std::snprintf(rmc, sizeof rmc, "GPRMC,%s,A,%.4f,S,%.4f,E,0.69,181.39,%02d1214,,,A", time, lat,
                  lon, 1 + (second / 86400) % 28);
    return Checksummed(gga) + Checksummed("GPGSA,A,3,17,28,06,01,30,20,26,13,,,,,1.8,1.1,1.5") +
           Checksummed("GPGSV,3,1,12,17,72,207,32,28,59,095,31,06,35,347,25,01,29,132,23") +
           Checksummed("GPGSV,3,2,12,30,23,011,29,20,17,069,20,26,09,293,23,13,07,304,10") +
           Checksummed("GPGSV,3,3,12,11,12,132,04,08,38,008,,02,35,348,,03,14,091,") +
           Checksummed(rmc);
}

void GenerateLog(const std::string& path, std::size_t bytes, const std::string& source) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (source.empty()) {
        std::string second;
        for (std::size_t written = 0, s = 0; written < bytes; written += second.size(), ++s) {
            second = OneSecond(static_cast<int>(s));
            out.write(second.data(),
                      static_cast<std::streamsize>(std::min(second.size(), bytes - written)));
        }
        return;
    }
    std::ifstream in(source, std::ios::binary);
    const std::string block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (block.empty()) {
        std::fprintf(stderr, "ostrel-bench: empty source %s\n", source.c_str());
        std::exit(2);
    }
    for (std::size_t written = 0; written < bytes; written += block.size()) {
        out.write(block.data(),
                  static_cast<std::streamsize>(std::min(block.size(), bytes - written)));
    }
}

// --- the measured children -------------------------------------------------------------

// Reads the whole log into a buffer from the allocator the conversion uses (huge pages for a
// large log), so that the floor differs from the conversion by the conversion's own work.
bool ReadWhole(const char* log) {
    const int fd = open(log, O_RDONLY);
    const off_t size = lseek(fd, 0, SEEK_END);
    lseek(fd, 0, SEEK_SET);
    const mfc::Buffer buffer = mfc::AllocateBuffer(static_cast<std::size_t>(size) + 1);
    for (off_t done = 0; done < size;) {
        const ssize_t got = read(fd, buffer.get() + done, static_cast<std::size_t>(size - done));
        if (got <= 0) {
            return false;
        }
        done += got;
    }
    close(fd);
    return true;
}

int ChildRead(const char* log) {
    return ReadWhole(log) ? 0 : 1;
}

std::string FileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteSecondsSince(Clock::time_point start, const char* timeFile) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::FILE* f = std::fopen(timeFile, "w");
    std::fprintf(f, "%.9f\n", seconds);
    std::fclose(f);
}

// The physical floor: the log read whole, then the same document bytes written in 1 MiB
// writes. The document is prepared before the clock starts.
int ChildPhysical(const char* log, const char* kml, const char* out, const char* timeFile) {
    const std::string text = FileText(kml);
    const auto start = Clock::now();
    if (!ReadWhole(log)) {
        return 1;
    }
    const int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    for (std::size_t begin = 0; begin < text.size(); begin += kBlock) {
        const std::size_t size = std::min(kBlock, text.size() - begin);
        if (write(fd, text.data() + begin, size) != static_cast<ssize_t>(size)) {
            return 1;
        }
    }
    close(fd);
    WriteSecondsSince(start, timeFile);
    return 0;
}

// Writes the lines of `kml` to `out`, one write(2) per line; the lines are prepared before the
// clock starts and the child reports the time of the writes alone.
int ChildWriteLines(const char* kml, const char* out, const char* timeFile) {
    const std::string text = FileText(kml);
    const int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = Clock::now();
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        if (write(fd, text.data() + begin, end - begin) != static_cast<ssize_t>(end - begin)) {
            return 1;
        }
        begin = end;
    }
    close(fd);
    WriteSecondsSince(start, timeFile);
    return 0;
}

// --- the driver --------------------------------------------------------------------------

struct Measurement {
    double seconds = 0;
    long peakKiB = 0;
    double userSeconds = 0;
    double systemSeconds = 0;
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
}

// Runs `program` (this benchmark itself when empty) with `args` and measures it.
Measurement RunChild(const std::vector<std::string>& args, const char* program = "/proc/self/exe") {
    std::vector<char*> argv;
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(2);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    Measurement m;
    m.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    m.peakKiB = usage.ru_maxrss;
    m.userSeconds = Seconds(usage.ru_utime);
    m.systemSeconds = Seconds(usage.ru_stime);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "ostrel-bench: %s failed\n", args[1].c_str());
        std::exit(1);
    }
    return m;
}

Measurement Best(int runs, const std::vector<std::string>& args) {
    Measurement best{1e30, 0};
    for (int i = 0; i < runs; ++i) {
        const Measurement m = RunChild(args);
        best.seconds = std::min(best.seconds, m.seconds);
        best.peakKiB = std::max(best.peakKiB, m.peakKiB);
    }
    return best;
}

double ReadSeconds(const std::string& path) {
    std::ifstream in(path);
    double s = 0;
    in >> s;
    return s;
}

int Drive(int argc, char** argv) {
    double sizeMb = 100;
    std::string source;
    std::string dir = "/tmp";
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--size-mb") {
            sizeMb = std::atof(argv[i + 1]);
        } else if (option == "--source") {
            source = argv[i + 1];
        } else if (option == "--dir") {
            dir = argv[i + 1];
        } else if (option == "--runs") {
            runs = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    const std::string log = dir + "/ostrel-bench.log";
    const std::string kml = dir + "/ostrel-bench.kml";
    const std::string floorOut = dir + "/ostrel-bench-floor.kml";
    const std::string timeFile = dir + "/ostrel-bench.time";
    const std::string timedKml = dir + "/ostrel-bench-timed.kml";
    const std::string simplifiedKml = dir + "/ostrel-bench-simplified.kml";
    const std::string withoutDataKml = dir + "/ostrel-bench-without-data.kml";
    const std::string kmz = dir + "/ostrel-bench.kmz";
    const std::string gpx = dir + "/ostrel-bench.gpx";
    const std::string coloredKml = dir + "/ostrel-bench-colored.kml";
    const std::string statisticsOut = dir + "/ostrel-bench-stats.kml";
    const std::string geojson = dir + "/ostrel-bench.geojson";
    const auto bytes = static_cast<std::size_t>(sizeMb * 1e6);
    GenerateLog(log, bytes, source);
    ChildRead(log.c_str());  // warm the page cache before any measurement

    const Measurement read = Best(runs, {"ostrel-bench", "--child-read", log});
    // Every run writes a new file: emptying a large file that was just written costs the
    // file system more than writing it, and would be charged to the next run.
    Measurement convert{1e30, 0};
    Measurement timed{1e30, 0};
    Measurement withoutData{1e30, 0};
    Measurement simplified{1e30, 0};
    Measurement zipped{1e30, 0};
    Measurement gpxMeasured{1e30, 0};
    Measurement colored{1e30, 0};
    Measurement statistics{1e30, 0};
    Measurement geojsonMeasured{1e30, 0};
    std::size_t fixes = 0;
    double writeSeconds = 1e30;
    double physicalSeconds = 1e30;
    for (int i = 0; i < runs; ++i) {
        std::remove(kml.c_str());
        const Measurement m = RunChild({"ostrel-bench", "--child-convert", "default", log, kml});
        convert.seconds = std::min(convert.seconds, m.seconds);
        convert.peakKiB = std::max(convert.peakKiB, m.peakKiB);
        for (auto& [kind, file, best] :
             {std::tuple<const char*, const std::string&, Measurement&>{"time", timedKml, timed},
              {"time-without-data", withoutDataKml, withoutData},
              {"simplify", simplifiedKml, simplified},
              {"kmz", kmz, zipped},
              {"gpx", gpx, gpxMeasured},
              {"color-by", coloredKml, colored},
              {"stats", statisticsOut, statistics},
              {"geojson", geojson, geojsonMeasured}}) {
            std::remove(file.c_str());
            const Measurement m = RunChild({"ostrel-bench", "--child-convert", kind, log, file});
            best.seconds = std::min(best.seconds, m.seconds);
            best.peakKiB = std::max(best.peakKiB, m.peakKiB);
        }
        std::remove(floorOut.c_str());
        RunChild({"ostrel-bench", "--child-write-lines", kml, floorOut, timeFile});
        writeSeconds = std::min(writeSeconds, ReadSeconds(timeFile));
        std::remove(floorOut.c_str());
        RunChild({"ostrel-bench", "--child-physical", log, kml, floorOut, timeFile});
        physicalSeconds = std::min(physicalSeconds, ReadSeconds(timeFile));
    }

    const double mb = static_cast<double>(bytes) / 1e6;
    const double logMiB = static_cast<double>(bytes) / (1024.0 * 1024.0);
    const double peakMiB = static_cast<double>(convert.peakKiB) / 1024.0;
    const double timedPeakMiB = static_cast<double>(timed.peakKiB) / 1024.0;
    {
        // The track's positions, one line each.
        std::ifstream in(timedKml, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            fixes += line.starts_with("\t\t\t<gx:coord>");
        }
    }
    const double timedLimitMiB = logMiB + 8 + 64.0 * static_cast<double>(fixes) / (1024 * 1024);
    std::printf("log: %.1f MB%s%s\n", mb, source.empty() ? " (generated)" : " from ",
                source.c_str());
    std::printf("%-28s %10s %10s %12s\n", "", "seconds", "MB/s", "peak MiB");
    std::printf("%-28s %10.3f %10.1f %12.1f\n", "conversion", convert.seconds, mb / convert.seconds,
                peakMiB);
    std::printf("%-28s %10.3f %10.1f %12.1f\n", "conversion --time", timed.seconds,
                mb / timed.seconds, timedPeakMiB);
    std::printf("%-28s %10.3f %10.1f %12.1f\n", "conversion --time --data none",
                withoutData.seconds, mb / withoutData.seconds,
                static_cast<double>(withoutData.peakKiB) / 1024.0);
    std::printf("%-28s %10.3f %10.1f %12.1f\n", "conversion --time --simplify", simplified.seconds,
                mb / simplified.seconds, static_cast<double>(simplified.peakKiB) / 1024.0);
    std::printf("%-28s %10.3f %10.1f %12.1f\n", "conversion --time, KMZ", zipped.seconds,
                mb / zipped.seconds, static_cast<double>(zipped.peakKiB) / 1024.0);
    std::printf("%-28s %10.3f %10.1f %12.1f\n", "conversion --time, GPX", gpxMeasured.seconds,
                mb / gpxMeasured.seconds, static_cast<double>(gpxMeasured.peakKiB) / 1024.0);
    std::printf("%-28s %10.3f %10.1f %12.1f\n", "conversion --time --color-by", colored.seconds,
                mb / colored.seconds, static_cast<double>(colored.peakKiB) / 1024.0);
    std::printf("%-28s %10.3f %10.1f %12.1f\n", "--stats (no document)", statistics.seconds,
                mb / statistics.seconds, static_cast<double>(statistics.peakKiB) / 1024.0);
    std::printf("%-28s %10.3f %10.1f %12.1f\n", "conversion, GeoJSON", geojsonMeasured.seconds,
                mb / geojsonMeasured.seconds,
                static_cast<double>(geojsonMeasured.peakKiB) / 1024.0);
    std::printf("%-28s %10.3f %10.1f %12.1f\n", "floor: read the log", read.seconds,
                mb / read.seconds, static_cast<double>(read.peakKiB) / 1024.0);
    std::printf("%-28s %10.3f %10.1f %12s\n", "floor: one write per line", writeSeconds,
                mb / writeSeconds, "-");
    std::printf("%-28s %10.3f %10.1f %12s\n", "floor: read + 1 MiB writes", physicalSeconds,
                mb / physicalSeconds, "-");
    std::printf("conversion / physical floor: %.2fx (target at most 2x)\n",
                convert.seconds / physicalSeconds);
    std::printf("conversion / write floor: %.2fx\n", convert.seconds / writeSeconds);
    std::printf("conversion / (read floor + write floor): %.2fx\n",
                convert.seconds / (read.seconds + writeSeconds));
    std::printf("peak memory: %.1f MiB against log + 8 MiB = %.1f MiB (%s)\n", peakMiB, logMiB + 8,
                peakMiB <= logMiB + 8 ? "within" : "OVER");
    std::printf(
        "--time / default conversion: %.2fx (target at most 1.6x with the receiver's data)\n",
        timed.seconds / convert.seconds);
    std::printf(
        "--time --data none / default conversion: %.2fx (the receiver's data read, not "
        "written)\n",
        withoutData.seconds / convert.seconds);
    std::printf(
        "--time peak memory: %.1f MiB against log + 8 MiB + 64 B x %zu fixes = %.1f MiB "
        "(%s)\n",
        timedPeakMiB, fixes, timedLimitMiB, timedPeakMiB <= timedLimitMiB ? "within" : "OVER");
    const double simplifiedPeakMiB = static_cast<double>(simplified.peakKiB) / 1024.0;
    std::printf("--time --simplify 5m / --time: %.2fx (target at most 1.5x)\n",
                simplified.seconds / timed.seconds);
    std::printf("--simplify peak memory: %.1f MiB against the same %.1f MiB (%s)\n",
                simplifiedPeakMiB, timedLimitMiB,
                simplifiedPeakMiB <= timedLimitMiB ? "within" : "OVER");
    const auto sizeOf = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        return static_cast<double>(in.tellg());
    };
    std::printf(
        "KMZ / KML 2.2 document: %.2fx the time (target at most 2.5x), %.1fx smaller "
        "(target at least 5x)\n",
        zipped.seconds / timed.seconds, sizeOf(timedKml) / sizeOf(kmz));
    std::printf("GPX / KML 2.2 document: %.2fx the time (target at most 1.3x), %.1f MB\n",
                gpxMeasured.seconds / timed.seconds, sizeOf(gpx) / 1e6);
    const double zippedPeakMiB =
        static_cast<double>(std::max(zipped.peakKiB, gpxMeasured.peakKiB)) / 1024.0;
    std::printf("KMZ and GPX peak memory: %.1f MiB against the same %.1f MiB (%s)\n", zippedPeakMiB,
                timedLimitMiB, zippedPeakMiB <= timedLimitMiB ? "within" : "OVER");
    std::printf("--time --color-by speed / --time: %.2fx (target at most 1.5x)\n",
                colored.seconds / timed.seconds);
    std::printf("--stats alone / --time: %.2fx (target at most 1.5x)\n",
                statistics.seconds / timed.seconds);
    std::printf("GeoJSON / GPX: %.2fx the time (target at most 1.3x)\n",
                geojsonMeasured.seconds / gpxMeasured.seconds);
    std::remove(geojson.c_str());
    std::remove(coloredKml.c_str());
    std::remove(statisticsOut.c_str());
    std::remove(kmz.c_str());
    std::remove(gpx.c_str());
    std::remove(timedKml.c_str());
    std::remove(simplifiedKml.c_str());
    std::remove(withoutDataKml.c_str());
    std::remove(log.c_str());
    std::remove(kml.c_str());
    std::remove(floorOut.c_str());
    std::remove(timeFile.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--generate") == 0) {
        GenerateLog(argv[2], static_cast<std::size_t>(std::atof(argv[3]) * 1e6),
                    argc >= 5 ? argv[4] : "");
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--measure") == 0) {
        const Measurement m = RunChild(std::vector<std::string>(argv + 2, argv + argc), argv[2]);
        std::printf("%.6f %ld %.6f %.6f\n", m.seconds, m.peakKiB, m.userSeconds, m.systemSeconds);
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "--floors") == 0) {
        const std::string timeFile = std::string(argv[3]) + ".floor-time";
        const std::string floorOut = std::string(argv[3]) + ".floor";
        const Measurement read = RunChild({"ostrel-bench", "--child-read", argv[2]});
        RunChild({"ostrel-bench", "--child-write-lines", argv[3], floorOut, timeFile});
        const double writeSeconds = ReadSeconds(timeFile);
        std::remove(floorOut.c_str());
        RunChild({"ostrel-bench", "--child-physical", argv[2], argv[3], floorOut, timeFile});
        std::printf("%.6f %.6f %.6f\n", read.seconds, writeSeconds, ReadSeconds(timeFile));
        std::remove(timeFile.c_str());
        std::remove(floorOut.c_str());
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "--breakdown") == 0) {
        return Breakdown(argv[2], argv[3], argc >= 5 ? std::max(1, std::atoi(argv[4])) : 5);
    }
    if (argc >= 5 && std::strcmp(argv[1], "--child-convert") == 0) {
        if (const std::optional<BenchDocument> document = BenchDocumentNamed(argv[2])) {
            return ConvertForBench(argv[3], argv[4], *document);
        }
    }
    if (argc >= 2 && std::strcmp(argv[1], "--simplify-growth") == 0) {
        return SimplifyGrowth(argc >= 3 ? std::atof(argv[2]) : 4);
    }
    if (argc >= 3 && std::strcmp(argv[1], "--child-read") == 0) {
        return ChildRead(argv[2]);
    }
    if (argc >= 6 && std::strcmp(argv[1], "--child-physical") == 0) {
        return ChildPhysical(argv[2], argv[3], argv[4], argv[5]);
    }
    if (argc >= 5 && std::strcmp(argv[1], "--child-write-lines") == 0) {
        return ChildWriteLines(argv[2], argv[3], argv[4]);
    }
    return Drive(argc, argv);
}
