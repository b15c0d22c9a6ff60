#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/kernel/WinTypes.h"

namespace kml {

// The length of the line at `start`, its line end ("\r" or "\n") included when it has one;
// `remaining` when the line runs to the end of the data. Never reads past `remaining` bytes,
// and holds for every `remaining` up to 0xFFFFFFFF: no index is advanced past the top.
DWORD LineLength(const char* start, DWORD remaining);

// The same length for a line of the log's buffer, whose data is followed by at least 32 NULs
// (the log's padding): thirty-two bytes at a time, with no byte-by-byte tail, inline in the
// run's loop. It reads up to 31 bytes past `remaining`.
inline DWORD PaddedLineLength(const char* start, DWORD remaining) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const auto endsIn = [&cr, &lf](const char* block) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
    };
    // A 64-bit index, which cannot wrap below a 32-bit `remaining`.
    for (std::uint64_t i = 0; i < remaining; i += 32) {
        const std::uint32_t ends = endsIn(start + i) | endsIn(start + i + 16) << 16;
        if (ends != 0) {
            return static_cast<DWORD>(i + static_cast<unsigned>(__builtin_ctz(ends)) + 1);
        }
    }
    return remaining;
#else
    return LineLength(start, remaining);
#endif
}

}  // namespace kml
