/*
 * Keeps one line on standard error up to date while a log is converted or followed. StartLog sets
 * the prefix and the start time that a log's updates are measured against, so it has to come
 * before them. An update first checks whether it is due, and only then builds its text and hands
 * it to Draw, which fits it to the terminal and records when it was drawn. Erase also forgets that
 * a line was shown, so the next update need not wait out the 100 ms.
 */
#include "cli/ProgressLine.h"

#include <cstdio>

#include "cli/MessagePrefix.h"
#include "platform/kernel/ProcessApi.h"
#include "platform/kernel/ScopedHandle.h"

namespace cli {

namespace {

// The line is cut to the terminal's width: a line that wraps cannot be redrawn in place.
std::size_t TerminalWidth() {
    const kernel::ScopedHandle error(GetStdHandle(STD_ERROR_HANDLE));
    const unsigned columns = error.IsOpen() ? kernel::TerminalColumns(error.Get()) : 0;
    // Draw takes one off this width, so 0 or 1 would leave no room for text; 80 stands in.
    return columns > 1 ? columns : 80;
}

}  // namespace

void ProgressLine::StartLog(const std::string& name) {
    m_prefix = MessagePrefix(name);
    m_logStart = Clock::now();
    // Cleared for each log, so that its first simplifying line counts as a new stage again.
    m_shaping = false;
}

bool ProgressLine::LogLineDue(Clock::time_point now, bool newStage) const {
    // A new stage lifts only the 100 ms limit, not the second that a single log waits.
    return m_enabled && (m_batch || now - m_logStart >= std::chrono::seconds(1)) &&
           (newStage || !m_shown || now - m_lastDrawn >= std::chrono::milliseconds(100));
}

void ProgressLine::Update(DWORD scanned, DWORD size) {
    const Clock::time_point now = Clock::now();
    if (!LogLineDue(now)) {
        return;
    }
    // Widened to 64 bits first: from 42,949,673 bytes on, the product with 100 no longer fits in
    // 32.
    const unsigned percent =
        size == 0 ? 100 : static_cast<unsigned>(std::uint64_t{scanned} * 100 / size);
    Draw(m_prefix + std::to_string(percent) + "% (" + std::to_string(scanned) + " of " +
             std::to_string(size) + " bytes)",
         now);
}

void ProgressLine::UpdateShaping(std::size_t done, std::size_t of) {
    const Clock::time_point now = Clock::now();
    if (!LogLineDue(now, !m_shaping)) {
        return;
    }
    // Set only when a line is drawn, so a call turned away in the first second leaves the next one
    // a new stage.
    m_shaping = true;
    const auto percent = of == 0 ? 100 : static_cast<unsigned>(std::uint64_t{done} * 100 / of);
    Draw(m_prefix + "simplifying the track, " + std::to_string(percent) + "%", now);
}

void ProgressLine::UpdateFollow(std::size_t fixes, std::optional<std::uint32_t> lastTime) {
    const Clock::time_point now = Clock::now();
    if (!m_enabled || (m_shown && now - m_lastDrawn < std::chrono::milliseconds(100))) {
        return;
    }
    std::string text =
        m_prefix + "following, " + std::to_string(fixes) + (fixes == 1 ? " fix" : " fixes");
    if (lastTime) {
        char clock[16];
        // 45,296,789 ms gives 45,296 s, shown as 12:34:56.
        const std::uint32_t seconds = *lastTime / 1000;
        std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
        text += std::string(", the last at ") + clock + " UTC";
    }
    Draw(std::move(text), now);
}

void ProgressLine::UpdateStatus(const std::string& status) {
    const Clock::time_point now = Clock::now();
    if (!m_enabled || (m_shown && now - m_lastDrawn < std::chrono::milliseconds(100))) {
        return;
    }
    Draw(m_prefix + status, now);
}

void ProgressLine::Draw(std::string text, Clock::time_point now) {
    const std::size_t width = TerminalWidth() - 1;
    // Cut between characters: the width counts columns, and a name may be beyond ASCII.
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A byte of the form 10xxxxxx continues a UTF-8 character and is not counted, so the cut
        // falls before a whole character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++columns > width) {
            text.resize(i);
            break;
        }
    }
    // The closing escape clears what a longer earlier line left on the right.
    kernel::WriteStandardText(STD_ERROR_HANDLE, "\r" + text + "\033[K");
    m_shown = true;
    m_lastDrawn = now;
}

void ProgressLine::Erase() {
    if (m_shown) {
        kernel::WriteStandardText(STD_ERROR_HANDLE, "\r\033[K");
        m_shown = false;
    }
}

}  // namespace cli
