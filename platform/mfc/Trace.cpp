#include "platform/mfc/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mfc {

void Trace(const char* file, int line, const char* format, ...) {
    static const bool enabled = std::getenv("OSTREL_TRACE") != nullptr;
    if (!enabled) {
        return;
    }
    char text[1024];  // a trace line is cut at 1023 characters
    const char* name = std::strrchr(file, '/');
    int used = std::snprintf(text, sizeof text, "%s(%d) : atlTraceGeneral - ",
                             name != nullptr ? name + 1 : file, line);
    if (used < 0 || static_cast<std::size_t>(used) >= sizeof text) {
        used = 0;
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + used, sizeof text - static_cast<std::size_t>(used), format, args);
    va_end(args);
    std::fputs(text, stderr);
}

}  // namespace mfc
