// The string table.

#include "platform/mfc/StringResources.h"
#include "res/resource.h"

namespace {

const bool registered = [] {
    // The & makes the A after it the access key in a menu.
    mfc::RegisterStringTable({{IDS_ABOUTBOX, "&About Ostrel..."}});
    return true;
}();

}  // namespace
