/*
 * Writes a follow's messages to standard error and turns system error numbers into text for them.
 */
#include "cli/follow/FollowMessages.h"

#include "platform/kernel/FileApi.h"
#include "platform/kernel/ProcessApi.h"
#include "platform/kernel/SystemMessages.h"

namespace cli {

void Print(const std::string& prefix, const std::string& text) {
    kernel::WriteStandardText(STD_ERROR_HANDLE, prefix + text + "\n");
}

std::string SystemText(DWORD error) {
    LPSTR buffer = nullptr;
    // With ALLOCATE_BUFFER the call stores the address of its own buffer through the cast pointer,
    // so the text is copied before LocalFree. IGNORE_INSERTS leaves marks such as %1 alone, as no
    // arguments are passed.
    if (FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&buffer), 0,
                       nullptr) == 0) {
        return "System error " + std::to_string(error) + ", for which the system has no text.";
    }
    std::string text(buffer);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

}  // namespace cli
