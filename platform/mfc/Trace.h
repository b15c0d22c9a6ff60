#pragma once
// The class library's debug trace. Lines go to standard error when OSTREL_TRACE is set in the
// environment, and nowhere otherwise; nothing reads them.

namespace mfc {
void Trace(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
}  // namespace mfc

#define TRACE(...) ::mfc::Trace(__FILE__, __LINE__, __VA_ARGS__)
