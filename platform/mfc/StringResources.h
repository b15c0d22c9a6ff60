#pragma once
// The program's string table. The resources register their table at start-up, so the window
// layer needs no knowledge of res/.

#include <map>

#include "platform/kernel/WinTypes.h"

namespace mfc {

void RegisterStringTable(const std::map<UINT, const char*>& table);
const char* FindStringResource(UINT nID);
// Every registered string, by id: what the Windows build compiles into its string table.
const std::map<UINT, const char*>& StringTable();

}  // namespace mfc
