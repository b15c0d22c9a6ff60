/*
 * Tells whether a timestamp can be written, against day bounds worked out once, on the first call.
 */
#include "convert/track/Fix.h"

namespace convert {

bool Fix::HasWritableTime() const {
    static const std::int32_t firstDay = DaysFromCivil(1, 1, 1);
    static const std::int32_t lastDay = DaysFromCivil(9999, 12, 31);
    return HasTimestamp() && millisecond < kMillisecondsPerDay && day >= firstDay && day <= lastDay;
}

}  // namespace convert
