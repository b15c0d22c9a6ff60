#pragma once

#include <cstddef>
#include <vector>

#include "convert/runs/LiveTrack.h"

namespace convert {

// A log that comes in pieces (a follow's, a stream's), handed to the track in whole lines: what a
// read gives up to its last line end goes at once, and what follows waits for the rest of its line.
// A line longer than any sentence is dropped up to its end, so that a stream without line ends
// holds no memory.
class LineAssembler {
public:
    explicit LineAssembler(LiveTrack& track) : m_track(track) {}

    void Add(const char* bytes, std::size_t size);
    // The log's start again: a partial line of the old content is no line of the new.
    void Restart();
    // At the log's end the last line counts without its line end, as in a whole log.
    void Finish() { Flush(); }

private:
    void Keep(const char* bytes, std::size_t size);
    void Flush();

    LiveTrack& m_track;
    std::vector<char> m_pending;
    bool m_dropping = false;
};

}  // namespace convert
