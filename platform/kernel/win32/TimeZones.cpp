#include "platform/kernel/TimeZones.h"

namespace kernel {

// Windows names its zones otherwise ("W. Europe Standard Time"), and carries no tzdata.
std::shared_ptr<const NamedTimeZone> OpenTimeZone(const std::string&) {
    return nullptr;
}

bool HasNamedTimeZones() {
    return false;
}

}  // namespace kernel
