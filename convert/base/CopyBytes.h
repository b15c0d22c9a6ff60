#pragma once
// A copy and a comparison of a few bytes, of a length known only at run time, without a call:
// the documents put their lines together from many such pieces, and the reader compares each
// sentence's time with its epoch's. Windows's C library (and Wine's) copies a short odd-aligned
// piece with string instructions that cost more than the piece.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace convert {

// More bytes than CopyBytes moves itself: the library's copy, out of line, so that a caller whose
// pieces are short is not taken to copy more than they hold.
[[gnu::noinline]] inline void CopyManyBytes(char* to, const char* from, std::size_t size) {
    std::memcpy(to, from, size);
}

// Copies `size` bytes from `from` to `to`, which do not overlap: up to 32 in two, four or eight
// moves whose ranges may overlap each other, more by std::memcpy.
inline void CopyBytes(char* to, const char* from, std::size_t size) {
    const auto move = [to, from]<typename Word>(std::size_t at, Word) {
        Word word;
        std::memcpy(&word, from + at, sizeof word);
        std::memcpy(to + at, &word, sizeof word);
    };
    if (size > 32) {
        CopyManyBytes(to, from, size);
    } else if (size > 16) {
        move(0, std::uint64_t{});
        move(8, std::uint64_t{});
        move(size - 16, std::uint64_t{});
        move(size - 8, std::uint64_t{});
    } else if (size >= 8) {
        move(0, std::uint64_t{});
        move(size - 8, std::uint64_t{});
    } else if (size >= 4) {
        move(0, std::uint32_t{});
        move(size - 4, std::uint32_t{});
    } else if (size > 0) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}

// Whether the `size` bytes at `a` and at `b` are the same: up to 16 in two moves each.
inline bool SameBytes(const char* a, const char* b, std::size_t size) {
    const auto differ = [a, b]<typename Word>(std::size_t at, Word) {
        Word x;
        Word y;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b + at, sizeof y);
        return x != y;
    };
    if (size > 16) {
        return std::memcmp(a, b, size) == 0;
    }
    if (size >= 8) {
        return !differ(0, std::uint64_t{}) && !differ(size - 8, std::uint64_t{});
    }
    if (size >= 4) {
        return !differ(0, std::uint32_t{}) && !differ(size - 4, std::uint32_t{});
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace convert
