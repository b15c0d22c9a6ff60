/*
 * Gathers the registered string tables into one map and looks texts up by id.
 */
#include "platform/mfc/StringResources.h"

namespace mfc {

namespace {
std::map<UINT, const char*>& Table() {
    static std::map<UINT, const char*> table;
    return table;
}
}  // namespace

void RegisterStringTable(const std::map<UINT, const char*>& table) {
    // Ids already present keep their first text. Only the pointers are copied, so the characters
    // must outlive the table.
    Table().insert(table.begin(), table.end());
}

const char* FindStringResource(UINT nID) {
    const auto it = Table().find(nID);
    return it != Table().end() ? it->second : nullptr;
}

const std::map<UINT, const char*>& StringTable() {
    return Table();
}

}  // namespace mfc
