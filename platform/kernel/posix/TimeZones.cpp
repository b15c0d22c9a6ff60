/*
 * Loads a zone by name through cctz and wraps it, so that its UTC offset can be asked for any
 * moment.
 */
#include "platform/kernel/TimeZones.h"

#include <cctz/time_zone.h>

#include <chrono>

namespace kernel {

namespace {

class DatabaseZone final : public NamedTimeZone {
public:
    explicit DatabaseZone(cctz::time_zone zone) : m_zone(zone) {}

    std::int32_t OffsetAt(std::int64_t seconds) const override {
        const auto at = std::chrono::time_point<std::chrono::system_clock, std::chrono::seconds>(
            std::chrono::seconds(seconds));
        // Seconds east of UTC, daylight saving included: Asia/Tokyo at 0, the Unix epoch, gives
        // 32400.
        return m_zone.lookup(at).offset;
    }

private:
    cctz::time_zone m_zone;
};

}  // namespace

std::shared_ptr<const NamedTimeZone> OpenTimeZone(const std::string& name) {
    cctz::time_zone zone;
    if (!cctz::load_time_zone(name, &zone)) {
        // On failure cctz leaves UTC in `zone`; null keeps an unknown name from passing as UTC.
        return nullptr;
    }
    return std::make_shared<DatabaseZone>(zone);
}

bool HasNamedTimeZones() {
    return true;
}

}  // namespace kernel
