#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/kernel/WinTypes.h"

namespace cli {

// One line on a terminal's standard error that tells how far the conversion is: the log's
// name, the percentage and the bytes. It is redrawn in place at most ten times a second, for a
// batch of logs from the start, for a single log once it has taken a second, and it is erased
// before any message and at the end.
class ProgressLine {
public:
    // `enabled` is false when standard error is not a terminal or the user asked for quiet.
    ProgressLine(bool enabled, bool batch) : m_enabled(enabled), m_batch(batch) {}
    ~ProgressLine() { Erase(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void StartLog(const std::string& name);
    void Update(DWORD scanned, DWORD size);
    // The same line while the path is simplified, `done` parts of `of` (fixes settled, or kept
    // of a budget): drawn as the log's own, its first at once, since the line says something new.
    void UpdateShaping(std::size_t done, std::size_t of);
    // A follow's line, drawn from the start: the fixes so far and the time of day (UTC, in
    // milliseconds) of the last one that has it.
    void UpdateFollow(std::size_t fixes, std::optional<std::uint32_t> lastTime);
    // A follow's line that says what it is doing instead: waiting, reading the rest at a stop.
    void UpdateStatus(const std::string& status);
    void Erase();

private:
    using Clock = std::chrono::steady_clock;

    // Whether a log's line is due now: a batch's at once, a single log's after a second, and
    // either at most ten times a second.
    bool LogLineDue(Clock::time_point now, bool newStage = false) const;
    void Draw(std::string text, Clock::time_point now);

    bool m_enabled;
    bool m_batch;
    bool m_shown = false;
    std::string m_prefix;    // "ostrel-convert: NAME: "
    bool m_shaping = false;  // the log's line has told of its simplification
    Clock::time_point m_logStart;
    Clock::time_point m_lastDrawn;
};

}  // namespace cli
