#pragma once
// A sentence's fields read straight from its line in the log, for what a document writes as the
// receiver wrote it, without a split of the whole sentence.

#include <string_view>

namespace convert {

// A plain decimal number: an optional sign, digits and at most one point.
bool IsPlainDecimal(std::string_view text);

// Field `index` of the sentence whose line begins at `line`, as the line holds it, or "" when
// it has none. The line is followed by a line end or by the log's padding.
std::string_view RawField(const char* line, int index);

}  // namespace convert
