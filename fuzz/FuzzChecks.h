#pragma once
// What every fuzz target checks beyond not crashing. A failed check aborts, so that the
// fuzzer records the input.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void Check(bool condition, const char* what) {
    if (!condition) {
        Fail(what);
    }
}

// True when libxml2 reads the document as well-formed XML without any error.
bool IsWellFormedXml(std::string_view document);

// True for the writer's number form: an optional minus sign, digits, a point, eleven digits.
bool IsFixedDecimal(std::string_view text);

}  // namespace fuzz
