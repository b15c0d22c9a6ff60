#include "platform/mfc/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/mfc/Desktop.h"

namespace desktop {

// Nothing reads the trace; set OSTREL_TRACE to watch it on standard error.
void Desktop::DebugOutput(const char* text) {
    static const bool enabled = std::getenv("OSTREL_TRACE") != nullptr;
    if (enabled) {
        std::fputs(text, stderr);
    }
}

}  // namespace desktop

namespace mfc {

void Trace(const char* file, int line, const char* format, ...) {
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
    desktop::Current().DebugOutput(text);
}

}  // namespace mfc
