/*
 * Holds the values that the resource script writer puts into the program's VERSIONINFO block.
 */
#pragma once
// The program's version record.

namespace version {

inline constexpr unsigned kFileVersion[4] = {1, 0, 0, 1};
inline constexpr unsigned kProductVersion[4] = {1, 0, 0, 1};
// Written out by hand, so it has to change together with kFileVersion.
inline constexpr const char* kFileVersionText = "1.0.0.1";
inline constexpr bool kDebugBuild = true;
// With kCodePage this forms the block name 040904E4.
inline constexpr unsigned kLanguage = 0x0409;  // U.S. English
inline constexpr unsigned kCodePage = 0x04E4;  // Windows-1252
inline constexpr const char* kCompanyName = "The Ostrel developers";
inline constexpr const char* kFileDescription = "GPS log to KML converter";
inline constexpr const char* kLegalCopyright = "Copyright (c) The Ostrel developers; MIT licence";
inline constexpr const char* kProductName = "Ostrel";

}  // namespace version
