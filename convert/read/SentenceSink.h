#pragma once
// The seam between reading a log and writing a document: the reader hands every accepted
// position sentence, in the log's order, to one document, which writes what it makes of them.

#include <cstddef>
#include <string_view>

#include "convert/read/Recognition.h"
#include "convert/read/SentenceFieldTable.h"

namespace convert {

// One position sentence that the run accepted. Its texts stay valid until the next sentence is
// handed over, or through End for the last one; the fields only during the call.
struct Sentence {
    const SentenceKind* kind = nullptr;
    const SentenceFieldTable* fields = nullptr;  // the sentence, split
    int fieldCount = 0;  // those before its checksum: a checksum is no value
    // The coordinates with their hemisphere letters, and the height ("0" for an RMC).
    std::string_view longitude;
    std::string_view latitude;
    std::string_view height;
    const char* line = nullptr;  // where the sentence's line begins in the log

    // The text of field `i`, of the length the split counted, or "" from the checksum on.
    std::string_view Text(int i) const {
        return i >= 0 && i < fieldCount ? std::string_view(fields->slot[i], fields->length[i])
                                        : std::string_view();
    }
};

class SentenceSink {
public:
    // Before the first sentence: the log's bytes, which stay for the whole run.
    virtual void Begin(const char* log, std::size_t size) = 0;
    virtual void Add(const Sentence& sentence) = 0;
    // A GGA or RMC sentence of a chosen talker that says the receiver has no fix (a GGA of fix
    // quality 0 or without a position, an RMC of status V), at `line`.
    virtual void FixLost(const char* /*line*/) {}
    // After the last one: the document's end. Nothing is written after it.
    virtual void End() = 0;
    // True once a write has failed; the run then stops reading.
    virtual bool Failed() const = 0;

    virtual ~SentenceSink() = default;
};

}  // namespace convert
