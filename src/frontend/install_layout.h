#pragma once

#include <filesystem>
#include <string>

namespace frontend {

// The files the app ships with are looked up next to the running binary first, so an
// installed tree works wherever it was put; a binary in its build folder uses the ones the
// build knows.
std::filesystem::path runningBinary();  // empty when the system does not say

// `relative` from the binary's folder when that file exists there, else `fallback`.
std::string shippedFile(const std::filesystem::path& binary, const std::filesystem::path& relative,
                        const std::string& fallback);

// The art the app loads unless --art names another, and the picture the window shows as
// its icon (empty when there is none).
std::string defaultArtFile();
std::string windowIconFile();

}  // namespace frontend
