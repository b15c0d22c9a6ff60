#pragma once
// The text of the one error that this layer raises itself, on both systems: a log of 4 GiB or
// more refused by GetFileSize. Windows' own text for the code speaks of saving, and Wine has
// none.

namespace kernel {

inline constexpr const char* kFileTooLargeText =
    "The file is too large: it must be smaller than 4 GB.";

}  // namespace kernel
