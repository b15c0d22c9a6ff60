#pragma once
// What more than one group of options reads its values with.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/ArgumentParser.h"
#include "cli/Options.h"

namespace cli {

// An option that is there or not.
OptionTake Flag(bool& into);

// A flag that only the KML 2.2 document draws, which therefore chooses it.
OptionTake Kml22Flag(Options& options, bool& into);

// Names as a text lists them: "a, b, c" (no `last` word), or "a, b or c"; `first` after the
// first name ("km/h (default), m/s").
std::string Listed(const std::vector<std::string>& names, std::string_view last,
                   std::string_view first = "");

// A unit of a measure, by its name and its size in the smallest unit.
struct Unit {
    std::string_view name;
    double size;
};

// A number and its unit, such as "90s" or "0.5km", as a count of the smallest unit: digits
// with at most one point, then one of the units' names exactly. No sign, no blank, no exponent.
std::optional<double> TakeMeasure(const std::string& text, const std::vector<Unit>& units);

// A whole number written with digits alone, as the whole of `text`.
template <typename Number>
bool TakeWholeNumber(const std::string& text, Number& into) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace cli
