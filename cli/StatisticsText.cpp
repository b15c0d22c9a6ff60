/*
 * Joins the values in the order StatisticsValues gives them, keeping a line even for one that is
 * missing.
 */
#include "cli/StatisticsText.h"

#include "convert/documents/StatisticsTexts.h"

namespace cli {

std::string StatisticsText(const convert::TrackStatistics& statistics) {
    std::string text;
    for (const convert::StatisticValue& value : convert::StatisticsValues(statistics)) {
        text += std::string(value.name) + ": " + value.text.value_or("none") + "\n";
    }
    return text;
}

}  // namespace cli
