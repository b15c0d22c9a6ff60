/*
 * Holds the value readers and flag callbacks that several option groups share: the callbacks write
 * through references kept from the call that made them, and the readers return nullopt for text
 * they refuse.
 */
#include "cli/options/OptionValues.h"

#include <algorithm>
#include <cmath>

namespace cli {

std::string Listed(const std::vector<std::string>& names, std::string_view last,
                   std::string_view first) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A single name gets no `last` word, hence `i > 0`; with "or", three names become "a, b or
        // c".
        if (i + 1 == names.size() && i > 0 && !last.empty()) {
            text.append(" ").append(last).append(" ");
        } else if (i > 0) {
            text.append(", ");
        }
        text += names[i];
        if (i == 0) {
            text += first;
        }
    }
    return text;
}

OptionTake Flag(bool& into) {
    return [&into](const std::string&) -> std::optional<std::string> {
        into = true;
        return std::nullopt;
    };
}

OptionTake Kml22Flag(Options& options, bool& into) {
    return [&options, &into](const std::string&) -> std::optional<std::string> {
        options.kml22Asked = true;
        into = true;
        return std::nullopt;
    };
}

std::optional<double> TakeMeasure(const std::string& text, const std::vector<Unit>& units) {
    // Splits at the first character that is neither digit nor point: "0.5km" gives "0.5" and "km",
    // and a unit of size 1000 makes it 500. A bare "90" passes only if some unit's name is empty.
    const std::size_t digits = std::min(text.find_first_not_of("0123456789."), text.size());
    const std::string_view number = std::string_view(text).substr(0, digits);
    if (number.find_first_of("0123456789") == std::string_view::npos ||
        std::count(number.begin(), number.end(), '.') > 1) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    for (const Unit& unit : units) {
        if (std::string_view(text).substr(digits) == unit.name) {
            return value * unit.size;
        }
    }
    return std::nullopt;
}

}  // namespace cli
