#include "convert/read/LineScan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace convert {

DWORD LineLength(const char* start, DWORD remaining) {
    DWORD i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time; the loads stay inside the bytes that were read. The test is on
    // what remains, not on i + 16, which wraps for a log just under 4 GiB.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; remaining - i >= 16; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + i));
        const int ends =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
        if (ends != 0) {
            return i + static_cast<DWORD>(__builtin_ctz(static_cast<unsigned>(ends))) + 1;
        }
    }
#endif
    for (; i < remaining; ++i) {
        if (start[i] == '\r' || start[i] == '\n') {
            return i + 1;
        }
    }
    return remaining;
}

}  // namespace convert
