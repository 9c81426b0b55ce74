#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace art {

// Single shapes (path, rect, circle, ellipse, line, polyline, polygon) with an element-level
// `opacity` below 1 and no stroke, their own or inherited: `fill-opacity` draws the same
// pixels, while librsvg draws each such element through a group surface of its own, which
// costs about a millisecond apiece. Returns "FILE:LINE" of each, in file order; empty when the
// art keeps the rule (docs/art-format.md). Loading does not look: this is the art's lint.
// Throws LoadError for a file the loader would refuse to read.
std::vector<std::string> shapeOpacityReport(std::string_view svg, const std::string& file);
std::vector<std::string> shapeOpacityReport(const std::filesystem::path& file);

}  // namespace art
