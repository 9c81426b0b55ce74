/*
 * Lists the shapes whose element opacity is below 1 and which have neither a stroke nor markers.
 * The text goes through the same ArtTree and readTree as other art, and each shape is then judged
 * from its attributes and inline style, with the stroke also looked up through its ancestors.
 */
#include "art/opacity_report.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "art/art_tree.h"
#include "art/load_error.h"

namespace art {
namespace {

// Returns a view into the caller's text, so a result that must outlive that text has to be copied.
std::string_view trim(std::string_view s) {
  while (!s.empty() &&
         (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::string_view localName(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The value of presentation property `name` on the element: its `style` wins over the
// attribute, as in CSS. Empty when it has neither.
std::string property(pugi::xml_node n, const char* name) {
  // Starts from the attribute and lets each matching style declaration replace it, so the last one
  // wins. Whole names are compared: "fill-opacity:.5" does not answer for opacity.
  std::string value;
  if (pugi::xml_attribute a = n.attribute(name)) value = a.value();
  std::string_view style = n.attribute("style").value();
  while (!style.empty()) {
    const auto semi = style.find(';');
    std::string_view decl = style.substr(0, semi);
    style = semi == std::string_view::npos ? std::string_view{} : style.substr(semi + 1);
    const auto colon = decl.find(':');
    if (colon != std::string_view::npos && trim(decl.substr(0, colon)) == name)
      value = std::string(trim(decl.substr(colon + 1)));
  }
  return std::string(trim(value));
}

// "50%" parses as 50 and becomes 0.5. A missing or unreadable value counts as opaque.
bool belowOne(const std::string& opacity) {
  if (opacity.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(opacity.c_str(), &end);
  if (end == opacity.c_str()) return false;
  if (*end == '%') v /= 100;
  return v < 1;
}

bool stroked(pugi::xml_node n) {
  // The climb ends at the document node, which is not an element. A nearer "none" hides a stroke
  // set further up.
  for (; n && n.type() == pugi::node_element; n = n.parent()) {
    const std::string s = property(n, "stroke");
    if (!s.empty()) return s != "none";  // the nearest one decides
  }
  return false;
}

// Markers paint with their own content, which the shape's fill-opacity would not fade, so such a
// shape cannot swap one for the other.
bool hasMarkers(pugi::xml_node n) {
  for (const char* m : {"marker", "marker-start", "marker-mid", "marker-end"})
    if (!property(n, m).empty() && property(n, m) != "none") return true;
  return false;
}

}  // namespace

std::vector<std::string> shapeOpacityReport(std::string_view svg, const std::string& file) {
  detail::ArtTree tree(svg, file);
  detail::readTree(tree);
  std::vector<std::string> found;
  for (const detail::Elem& e : tree.elems) {
    const std::string_view name = localName(e.node.name());
    if (name != "path" && name != "rect" && name != "circle" && name != "ellipse" &&
        name != "line" && name != "polyline" && name != "polygon")
      continue;
    if (belowOne(property(e.node, "opacity")) && !stroked(e.node) && !hasMarkers(e.node))
      found.push_back(file + ":" + std::to_string(e.line));
  }
  return found;
}

std::vector<std::string> shapeOpacityReport(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(file.string(), 1, "cannot open the art file");
  std::ostringstream text;
  text << in.rdbuf();
  // The temporary string lives until the call returns, and the result holds strings of its own.
  return shapeOpacityReport(text.str(), file.string());
}

}  // namespace art
