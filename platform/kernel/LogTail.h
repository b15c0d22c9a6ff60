#pragma once
// The last bytes that a follow read of a file, so that a log written again from its start, and
// past where it was read, is told from one that grew: the bytes before that offset are others.
// Both kernel halves keep it the same way.

#include <cstddef>
#include <string_view>
#include <vector>

namespace kernel {

class LogTail {
public:
    static constexpr std::size_t kBytes = 4096;

    void Clear() { m_bytes.clear(); }
    // After `size` bytes at `bytes` were read, following those read before.
    void Append(const char* bytes, std::size_t size);
    // How many bytes it holds: those that end at the offset read up to.
    std::size_t Size() const { return m_bytes.size(); }
    // Whether the file holds the same bytes before that offset now.
    bool Matches(std::string_view now) const {
        return now == std::string_view(m_bytes.data(), m_bytes.size());
    }

private:
    std::vector<char> m_bytes;
};

}  // namespace kernel
