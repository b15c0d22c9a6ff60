#pragma once

#include "convert/SentenceFieldTable.h"

namespace kml {

// Splits a sentence, which ends at its line end or a NUL, into `fields` and returns its field
// count, or -1 for a sentence beyond the table (a field over 19 characters, more than 28
// fields).
int SplitSentence(SentenceFieldTable& fields, const char* sentence);

}  // namespace kml
