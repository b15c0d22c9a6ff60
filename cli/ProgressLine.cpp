#include "cli/ProgressLine.h"

#include <cstdio>

#include "platform/kernel/ProcessApi.h"
#include "platform/kernel/ScopedHandle.h"

namespace cli {

namespace {

// The line is cut to the terminal's width: a line that wraps cannot be redrawn in place.
std::size_t TerminalWidth() {
    const kernel::ScopedHandle error(GetStdHandle(STD_ERROR_HANDLE));
    const unsigned columns = error.IsOpen() ? kernel::TerminalColumns(error.Get()) : 0;
    return columns > 1 ? columns : 80;
}

}  // namespace

void ProgressLine::StartLog(const std::string& name) {
    m_name = name;
    m_logStart = Clock::now();
}

void ProgressLine::Update(DWORD scanned, DWORD size) {
    if (!m_enabled) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (!m_batch && now - m_logStart < std::chrono::seconds(1)) {
        return;
    }
    if (m_shown && now - m_lastDrawn < std::chrono::milliseconds(100)) {
        return;
    }
    const unsigned percent =
        size == 0 ? 100 : static_cast<unsigned>(std::uint64_t{scanned} * 100 / size);
    std::string text = "ostrel-convert: " + m_name + ": " + std::to_string(percent) + "% (" +
                       std::to_string(scanned) + " of " + std::to_string(size) + " bytes)";
    const std::size_t width = TerminalWidth() - 1;
    if (text.size() > width) {
        text.resize(width);
    }
    std::fprintf(stderr, "\r%s\033[K", text.c_str());
    std::fflush(stderr);
    m_shown = true;
    m_lastDrawn = now;
}

void ProgressLine::Erase() {
    if (m_shown) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        m_shown = false;
    }
}

}  // namespace cli
