/*
 * Reads the XML of an art file into a flat list of elements linked by index, and records ids and
 * namespace prefixes on the way. The first problem found ends the reading with an error that names
 * a line. Characters are checked before pugixml parses, one walk then visits every element, and
 * prefixes and kind attributes are dealt with after it, once all declarations are known. Elements
 * hold pugixml handles, so they are valid only while the tree's document lives.
 */
#include "art/art_tree.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "art/load_error.h"

namespace art::detail {

ArtTree::ArtTree(std::string_view source, std::string fileName)
    : text(source), file(std::move(fileName)), lines(source) {}

void ArtTree::fail(int line, std::string problem) const {
  throw LoadError(file, line, std::move(problem));
}

int ArtTree::lineOf(pugi::xml_node n) const { return lines.at(n.offset_debug()); }

int ArtTree::lineOf(pugi::xml_attribute a, int elementLine) const {
  // pugixml gives attributes no offset, but a value points into the parsed buffer, so its distance
  // from base is its place in the source. With no base yet, or a value outside the buffer, the
  // element's line has to do.
  std::ptrdiff_t offset = a.value() - base;
  if (!base || offset < 0 || offset > static_cast<std::ptrdiff_t>(text.size())) return elementLine;
  return lines.at(offset);
}

pugi::xml_attribute ArtTree::dollAttr(int idx, const char* local) const {
  // The stored kinds are filled only after the walk; until then, as when a duplicate id is
  // reported, the attribute is looked up by name.
  if (kindsRead && std::strcmp(local, "kind") == 0) return elems[idx].kind;
  return elems[idx].node.attribute((dollPrefix + local).c_str());
}

// The attribute only has to exist; its value does not matter here.
bool ArtTree::isNode(int idx) const { return bool(dollAttr(idx, "kind")); }

namespace {

// The root counts as level 1, so level 64 passes and level 65 fails.
constexpr int kMaxDepth = 64;

class TreeReader {
 public:
  explicit TreeReader(ArtTree& tree) : t_(tree) {}

  void read() {
    checkCharacters();
    // parse_ws_pcdata keeps text made only of white space, which the default options drop.
    pugi::xml_parse_result result =
        t_.doc.load_buffer(t_.text.data(), t_.text.size(),
                           pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!result)
      t_.fail(t_.lines.at(result.offset), std::string("malformed XML: ") + result.description());
    pugi::xml_node root = t_.doc.document_element();
    if (!root) t_.fail(1, "malformed XML: no root element");
    // The root's name points into the buffer, so taking away its offset gives the buffer's start.
    // The walk needs this for attribute lines.
    t_.base = root.name() - root.offset_debug();
    index(root);
    const std::string kind = t_.dollPrefix + "kind";
    // Has to follow the walk, because the root's declarations may change the doll prefix.
    for (Elem& e : t_.elems) e.kind = e.node.attribute(kind.c_str());
    t_.kindsRead = true;
  }

 private:
  // libxml2 (inside librsvg) refuses what pugixml lets through: catch it here with a line.
  void checkCharacters() const {
    std::string problem;
    std::size_t at = findBadCharacter(t_.text, problem);
    if (at != std::string_view::npos)
      t_.fail(t_.lines.at(static_cast<std::ptrdiff_t>(at)), problem);
  }

  // One pass over every element: indices, depth, ids, namespace prefixes, attributes twice.
  void index(pugi::xml_node root) {
    struct Todo {
      pugi::xml_node node;
      int parent;
      int depth;
    };
    // An explicit stack, so deep nesting cannot exhaust the call stack before the depth check. The
    // root has parent -1.
    std::vector<Todo> stack{{root, -1, 1}};
    std::vector<std::pair<int, pugi::xml_node>> prefixed;  // checked once all are declared
    while (!stack.empty()) {
      Todo t = stack.back();
      stack.pop_back();
      // Numbered when popped, so indices follow document order and a parent's index is lower than
      // its children's.
      int idx = addElement(t.node, t.parent);
      if (t.depth > kMaxDepth)
        t_.fail(t_.elems[idx].line, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");

      bool needsPrefixCheck = std::strchr(t.node.name(), ':') != nullptr;
      checkAttributesOnce(idx);
      for (pugi::xml_attribute a = t.node.first_attribute(); a; a = a.next_attribute())
        needsPrefixCheck |= readAttribute(idx, a, t.parent < 0);
      if (needsPrefixCheck) prefixed.emplace_back(idx, t.node);

      // Only the part above the mark is reversed: children A, B, C become C, B, A, and A pops
      // next. Entries of outer elements keep their order.
      std::size_t mark = stack.size();
      for (pugi::xml_node c = t.node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) stack.push_back({c, idx, t.depth + 1});
      std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
    }
    for (auto& [idx, node] : prefixed) checkPrefixes(idx, node);
  }

  int addElement(pugi::xml_node node, int parent) {
    int idx = static_cast<int>(t_.elems.size());
    Elem e;
    e.node = node;
    e.parent = parent;
    e.line = t_.lineOf(node);
    t_.elems.push_back(std::move(e));
    // The parent is reached by index, since the push_back above may have moved the elements.
    if (parent >= 0) t_.elems[parent].children.push_back(idx);
    return idx;
  }

  // Namespace declarations and ids; true when the name has a prefix to check later.
  bool readAttribute(int idx, pugi::xml_attribute a, bool onRoot) {
    std::string_view name = a.name();
    if (name == "xmlns" && std::string_view(a.value()) != kSvgNs)
      t_.fail(t_.lineOf(a, t_.elems[idx].line), "xmlns must be the SVG namespace, not " +
                                                    quote(a.value()) +
                                                    " (other markup needs a prefix)");
    if (name.substr(0, 6) == "xmlns:") {
      std::string prefix(name.substr(6));
      if (prefix == "xml" || prefix == "xmlns")
        t_.fail(t_.lineOf(a, t_.elems[idx].line),
                "the prefix " + quote(prefix) + " cannot be declared");
      // The first declaration of a prefix is the one kept.
      if (!t_.namespaces.count(prefix)) {
        t_.namespaces[prefix] = a.value();
        t_.namespaceOrder.push_back(prefix);
      }
      // Only the root can set the doll prefix: declared there as xmlns:d, it becomes "d:" and
      // kinds are read from d:kind.
      if (onRoot && std::string_view(a.value()) == kDollNs) t_.dollPrefix = prefix + ":";
    }
    // An empty id is not recorded, so it may occur more than once.
    if (name == "id" && a.value()[0] != '\0') {
      auto [it, fresh] = t_.ids.emplace(a.value(), idx);
      if (!fresh) duplicateId(it->second, idx);
    }
    return name.find(':') != std::string_view::npos;
  }

  void checkPrefixes(int idx, pugi::xml_node node) const {
    int elementLine = t_.elems[idx].line;
    checkName(elementLine, node.name(), false);
    checkPrefix(elementLine, node.name());
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      int line = t_.lineOf(a, elementLine);
      checkName(line, a.name(), true);
      // Declarations skip the lookup because xmlns itself is never in the list of prefixes; their
      // names are still checked.
      if (std::string_view(a.name()).substr(0, 6) != "xmlns:") checkPrefix(line, a.name());
    }
  }

  // Sorted, not pairwise: an element may carry a hostile number of attributes.
  void checkAttributesOnce(int idx) {
    names_.clear();
    for (pugi::xml_attribute a = t_.elems[idx].node.first_attribute(); a; a = a.next_attribute())
      names_.emplace_back(a.name(), a);
    if (names_.size() < 2) return;
    // The stable sort keeps equal names in document order, so of id, x, id the second id is
    // reported, with its own line where known.
    std::stable_sort(names_.begin(), names_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (std::size_t i = 1; i < names_.size(); ++i)
      if (names_[i].first == names_[i - 1].first)
        t_.fail(t_.lineOf(names_[i].second, t_.elems[idx].line),
                "attribute " + quote(names_[i].first) + " appears twice");
  }

  // pugixml takes "a:b:c" or "a:" as a name; namespace-aware XML takes one prefix and a name.
  void checkName(int line, std::string_view qname, bool attribute) const {
    auto startsName = [](std::string_view part) {
      unsigned char c = static_cast<unsigned char>(part[0]);
      // Bytes from 0x80 belong to non-ASCII UTF-8 characters and are accepted without decoding.
      return std::isalpha(c) || c == '_' || c >= 0x80;
    };
    std::size_t colon = qname.find(':');
    // Without a colon, npos + 1 wraps to 0 and both parts are the whole name. For "a:b:c" the
    // local part is "b:c", whose colon fails the test below. Empty parts are ruled out before
    // startsName reads the first byte.
    std::string_view prefix = qname.substr(0, colon), local = qname.substr(colon + 1);
    if (prefix.empty() || local.empty() || local.find(':') != std::string_view::npos ||
        !startsName(prefix) || !startsName(local))
      t_.fail(line, std::string(attribute ? "attribute" : "element") + " name " + quote(qname) +
                        " is not a valid XML name (one prefix, one name)");
    if (!attribute && prefix == "xmlns") t_.fail(line, "an element cannot use the prefix 'xmlns'");
  }

  void checkPrefix(int line, std::string_view qname) const {
    auto colon = qname.find(':');
    if (colon == std::string_view::npos) return;
    std::string prefix(qname.substr(0, colon));
    // The xml prefix is built into XML and needs no declaration.
    if (prefix == "xml" || t_.namespaces.count(prefix)) return;
    std::string hint = prefix + ":" == t_.dollPrefix
                           ? " (add xmlns:" + prefix + "=\"" + kDollNs + "\" to the <svg>)"
                           : "";
    t_.fail(line, "namespace prefix " + quote(prefix) + " is not declared" + hint);
  }

  void duplicateId(int first, int second) const {
    const std::vector<Elem>& elems = t_.elems;
    std::string id = elems[second].node.attribute("id").value();
    // Both paths throw; this one only words the error better when the two are sibling nodes.
    if (elems[first].parent == elems[second].parent && t_.isNode(first) && t_.isNode(second))
      t_.fail(elems[second].line, "two sibling nodes named " + quote(id) +
                                      " (the other is at line " +
                                      std::to_string(elems[first].line) + ")");
    t_.fail(elems[second].line, "duplicate id " + quote(id) + " (first used at line " +
                                    std::to_string(elems[first].line) + ")");
  }

  ArtTree& t_;
  std::vector<std::pair<std::string_view, pugi::xml_attribute>> names_;  // reused per element
};

}  // namespace

// Meant for a fresh tree: elements and ids are added to what it already holds, so a second read
// would report the same ids as duplicates.
void readTree(ArtTree& tree) { TreeReader(tree).read(); }

}  // namespace art::detail
