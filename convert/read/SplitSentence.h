#pragma once

#include "convert/read/SentenceFieldTable.h"

namespace convert {

// Splits a sentence, which ends at its line end or a NUL, into `fields` and returns its field
// count, or -1 for a sentence beyond the table (a field over 19 characters, more than 28
// fields).
int SplitSentence(SentenceFieldTable& fields, const char* sentence);

// The same split, faster, for a sentence after whose every byte at least kSlotSize bytes may be
// read (a line of the log's buffer, with its padding). The slots' bytes after their NULs differ.
int SplitPaddedSentence(SentenceFieldTable& fields, const char* sentence);

}  // namespace convert
