/*
 * Turns an error code into text through FormatMessageA; the one-line form trims the full one, so
 * both share its fallback.
 */
#include "platform/kernel/ErrorText.h"

#include "platform/kernel/SystemMessages.h"

namespace kernel {

std::string ErrorText(DWORD error) {
    LPSTR buffer = nullptr;
    if (FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&buffer), 0,
                       nullptr) == 0) {
        return "System error " + std::to_string(error) + ", for which the system has no text.\r\n";
    }
    // Copied before LocalFree releases the memory it reads from.
    std::string text(buffer);
    LocalFree(buffer);
    return text;
}

std::string ErrorLine(DWORD error) {
    std::string text = ErrorText(error);
    // Strips every trailing CR or LF; the empty check keeps back() defined when nothing else is
    // left.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

}  // namespace kernel
