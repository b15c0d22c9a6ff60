#pragma once
// The texts that this layer gives on both systems: that of the one error it raises itself, a
// log of 4 GiB or more refused by GetFileSize (a code of its own, ERROR_FILE_OVER_4_GB); and
// Windows' words for ERROR_FILE_TOO_LARGE, what a write past a file-size limit is, for which
// Wine has no text.

namespace kernel {

inline constexpr const char* kFileOver4GbText =
    "The file is too large: it must be smaller than 4 GB.";
inline constexpr const char* kFileTooLargeText =
    "The file size exceeds the limit allowed and cannot be saved.";

}  // namespace kernel
