#pragma once

#include <filesystem>
#include <string>

namespace frontend {

// The files the app ships with are looked up next to the running binary, so an installed tree
// works wherever it was put and never reaches into the folder it was built in. Only a binary
// in its own build folder, which the build marks with kSourceTreeMarker, falls back to the
// source tree it was built from.
inline constexpr const char* kSourceTreeMarker = "dollmaker-source-tree";

std::filesystem::path runningBinary();  // empty when the system does not say

// The source tree named by the marker beside `binary`; empty for any binary without one.
std::filesystem::path sourceTreeOf(const std::filesystem::path& binary);

// `relative` from the binary's folder when that file exists there, else `fallback` when that
// exists, else the path beside the binary (so a message names where the file was looked for).
std::string shippedFile(const std::filesystem::path& binary, const std::filesystem::path& relative,
                        const std::filesystem::path& fallback);

// The art the app loads unless --art names another, and the picture the window shows as
// its icon (empty when there is none).
std::string defaultArtFile();
std::string windowIconFile();

}  // namespace frontend
