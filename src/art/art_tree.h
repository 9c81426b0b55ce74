#pragma once

// Internal to the art layer: the art's elements as pugixml read them, indexed once so the
// later passes (references, nodes, picture documents) work by index and report lines.

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "art/text_scan.h"

namespace art::detail {

inline constexpr const char* kDollNs = "urn:dollmaker:art";
inline constexpr const char* kSvgNs = "http://www.w3.org/2000/svg";
inline constexpr const char* kXlinkNs = "http://www.w3.org/1999/xlink";

struct Elem {
  pugi::xml_node node;
  int parent = -1;
  int line = 1;
  std::vector<int> children;   // element children, document order
  std::vector<int> refs;       // elements this one references
  std::vector<int> refLines;   // the line of each reference
  std::uint64_t expanded = 0;  // elements drawn for it, references followed
  pugi::xml_attribute kind;    // doll:kind, once the tree is read
};

struct ArtTree {
  ArtTree(std::string_view source, std::string fileName);

  [[noreturn]] void fail(int line, std::string problem) const;
  int lineOf(pugi::xml_node n) const;
  // pugixml keeps no offsets for attributes, but their values point into its copy of the text.
  int lineOf(pugi::xml_attribute a, int elementLine) const;
  pugi::xml_attribute dollAttr(int idx, const char* local) const;
  bool isNode(int idx) const;

  std::string_view text;
  const char* base = nullptr;  // the start of pugixml's copy of text
  std::string file;
  Lines lines;
  pugi::xml_document doc;
  std::vector<Elem> elems;  // document order, the root first
  std::unordered_map<std::string, int> ids;
  std::unordered_map<std::string, std::string> namespaces;  // prefix -> URI
  std::vector<std::string> namespaceOrder;                  // prefixes, first declared first
  std::string dollPrefix = "doll:";
  bool kindsRead = false;  // Elem::kind holds doll:kind (looked up once: the passes ask often)
};

// Parses the text into the tree and indexes every element; throws LoadError for characters
// XML refuses, malformed XML, deep nesting, bad names or prefixes, repeated ids or attributes.
void readTree(ArtTree& tree);

}  // namespace art::detail
