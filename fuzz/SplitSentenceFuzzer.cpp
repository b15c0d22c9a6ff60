// The field splitter on one line, and its padded form against it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "convert/read/ReadLog.h"
#include "convert/read/SplitSentence.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string sentence(reinterpret_cast<const char*>(data), size);  // NUL-terminated
    static SentenceFieldTable fields;
    const int n = convert::SplitSentence(fields, sentence.c_str());
    fuzz::Check(n >= -1 && n <= SentenceFieldTable::kMaxFields, "field count out of range");
    // The line as the log's buffer holds it, its padding after it and nothing more, so that a
    // read past the padding is caught.
    const std::unique_ptr<char[]> padded(new char[size + convert::kLogPadding]());
    std::copy_n(data, size, padded.get());  // data may be null when size is 0
    static SentenceFieldTable fast;
    fuzz::Check(convert::SplitPaddedSentence(fast, padded.get()) == n,
                "the padded split counts otherwise");
    if (n < 0) {
        return 0;
    }
    for (int i = 0; i < n + 2; ++i) {
        fuzz::Check(std::strcmp(fast.slot[i], fields.slot[i]) == 0, "the padded split differs");
    }
    for (int i = 0; i < n; ++i) {
        fuzz::Check(std::memchr(fields.slot[i], '\0', SentenceFieldTable::kSlotSize) != nullptr,
                    "a slot without its terminator");
    }
    fuzz::Check(std::strcmp(fields.slot[n], "#") == 0, "no # after the fields");
    fuzz::Check(fields.slot[n + 1][0] == '\0', "no empty slot after the #");
    // The fields joined again with their separators give back the sentence's start.
    const std::size_t end = std::strcspn(sentence.c_str(), "\r\n");
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t length = std::strlen(fields.slot[i]);
        fuzz::Check(sentence.compare(at, length, fields.slot[i]) == 0, "a field differs");
        fuzz::Check(fields.length[i] == length && fast.length[i] == length,
                    "a field's length differs");
        at += length + 1;
    }
    fuzz::Check(n == 0 || at >= end, "fields lost");
    return 0;
}
