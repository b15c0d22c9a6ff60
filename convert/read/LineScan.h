#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/kernel/WinTypes.h"

namespace convert {

// The length of the line at `start`, its line end ("\r" or "\n") included when it has one;
// `remaining` when the line runs to the end of the data. Never reads past `remaining` bytes,
// and holds for every `remaining` up to 0xFFFFFFFF: no index is advanced past the top.
DWORD LineLength(const char* start, DWORD remaining);

// The lines of a log held in a buffer whose data is followed by at least kReach NULs (the log's
// padding), one after another from its start: each 64 bytes of the buffer are tested once for
// line ends, into one mask, and each line's end is the next bit of it.
class LineCursor {
public:
    // How far past the data the cursor may read.
    static constexpr std::size_t kReach = 64;

    LineCursor(const char* data, DWORD size) : m_data(data), m_size(size) {
#if defined(__SSE2__)
        m_ends = EndsIn(0);
#endif
    }

    // The length, as LineLength gives it, of the line at `position`: the end of the line before,
    // or 0 for the first.
    DWORD NextLength(DWORD position) {
#if defined(__SSE2__)
        while (m_ends == 0) {
            m_block += 64;
            if (m_block >= m_size) {
                return m_size - position;
            }
            m_ends = EndsIn(m_block);
        }
        const std::uint64_t end = m_block + static_cast<unsigned>(__builtin_ctzll(m_ends));
        m_ends &= m_ends - 1;
        return static_cast<DWORD>(end + 1 - position);
#else
        return LineLength(m_data + position, m_size - position);
#endif
    }

private:
    const char* m_data;
    DWORD m_size;
#if defined(__SSE2__)
    // The line ends among the 64 bytes at `offset`, one bit each.
    std::uint64_t EndsIn(std::uint64_t offset) const {
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        std::uint64_t ends = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_data + offset + 16 * i));
            const auto lane = static_cast<std::uint32_t>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
            ends |= std::uint64_t{lane} << (16 * i);
        }
        return ends;
    }

    std::uint64_t m_block = 0;  // the offset of the 64 bytes that m_ends covers
    std::uint64_t m_ends = 0;   // the line ends there not yet given
#endif
};

}  // namespace convert
