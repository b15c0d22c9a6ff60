// NMEA coordinate text to degrees, and the degrees as the writer formats them.

#include <charconv>
#include <cmath>
#include <cstdint>

#include "convert/encode/FixedDecimal.h"
#include "convert/read/NmeaToDegrees.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double degrees = convert::NmeaToDegrees(text);
    fuzz::Check(std::isfinite(degrees), "degrees not finite");

    convert::Fragment written;
    convert::AppendFixedDecimal(written, degrees);
    fuzz::Check(fuzz::IsFixedDecimal(written.View()), "not the writer's number form");
    // The quick formatting path agrees with the standard library's.
    char expected[400];
    const auto result =
        std::to_chars(expected, expected + sizeof expected, degrees, std::chars_format::fixed, 11);
    fuzz::Check(written.View() ==
                    std::string_view(expected, static_cast<std::size_t>(result.ptr - expected)),
                "formatting differs from to_chars");
    return 0;
}
