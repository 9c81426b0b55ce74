// Reads the art's structure with pugixml and cuts every picture out into a standalone SVG
// document. See docs/art-format.md for the format and the errors.

#include "art/art_library.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "art/load_error.h"
#include "art/svg_picture.h"

namespace art {
namespace {

constexpr int kMaxDepth = 64;
constexpr int kMaxPages = 10000;
constexpr double kMaxMagnitude = 1e6;
constexpr double kMinScale = 1e-6;
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// What one picture may expand to through references: librsvg gives up (slowly) far beyond it.
constexpr std::uint64_t kMaxExpandedElements = 100000;
constexpr const char* kDollNs = "urn:dollmaker:art";
constexpr const char* kSvgNs = "http://www.w3.org/2000/svg";
constexpr const char* kXlinkNs = "http://www.w3.org/1999/xlink";

std::string_view trim(std::string_view s) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool isWsp(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Quoted for messages, cut short so a hostile attribute cannot flood the terminal.
std::string quote(std::string_view s) {
  constexpr std::size_t kMax = 60;
  std::string out = "'";
  if (s.size() > kMax) {
    out.append(s.substr(0, kMax));
    out += "...";
  } else {
    out.append(s);
  }
  return out + "'";
}

// An SVG number at s[pos] (sign, digits, fraction, exponent), locale-free. Advances pos.
std::optional<double> scanNumber(std::string_view s, std::size_t& pos) {
  std::size_t i = pos;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::size_t start = i;
  std::size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      i = j;
    }
  }
  double value = 0;
  auto [end, ec] = std::from_chars(s.data() + start, s.data() + i, value);
  if (ec != std::errc() || end != s.data() + i) {
    // Out of range: report it as huge rather than unreadable.
    if (ec == std::errc::result_out_of_range) value = HUGE_VAL;
    else return std::nullopt;
  }
  pos = i;
  return negative ? -value : value;
}

// A whole number made of digits only, or nullopt; saturates far beyond any valid page.
std::optional<long> parseWhole(std::string_view s) {
  s = trim(s);
  if (s.empty() || s.size() > 12) return std::nullopt;
  long v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Offsets into the text -> 1-based line numbers.
class Lines {
 public:
  explicit Lines(std::string_view text) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') starts_.push_back(i + 1);
  }
  int at(std::ptrdiff_t offset) const {
    if (offset < 0) return 1;
    auto it = std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(it - starts_.begin());
  }

 private:
  std::vector<std::size_t> starts_;
};

// pugixml writes its output through this.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, std::size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

struct Elem {
  pugi::xml_node node;
  int parent = -1;
  int line = 1;
  std::vector<int> children;  // element children, document order
  std::vector<int> refs;      // elements this one references
  std::vector<int> refLines;  // the line of each reference
  std::uint64_t expanded = 0; // elements drawn for it, references followed
};

struct ParentInfo {
  std::string name;
  bool topLevel = false;
  bool hasPages = false;
  int pages = 1;
};

class Loader {
 public:
  Loader(std::string_view text, std::string file)
      : text_(text), file_(std::move(file)), lines_(text) {}

  std::vector<engine::NodeDef> run() {
    checkCharacters();
    pugi::xml_parse_result result =
        doc_.load_buffer(text_.data(), text_.size(), pugi::parse_default | pugi::parse_ws_pcdata,
                         pugi::encoding_utf8);
    if (!result)
      fail(lines_.at(result.offset), std::string("malformed XML: ") + result.description());
    pugi::xml_node root = doc_.document_element();
    if (!root) fail(1, "malformed XML: no root element");
    base_ = root.name() - root.offset_debug();
    index(root);
    if (std::string_view(root.name()) != "svg")
      fail(elems_[0].line, "the root element is <" + std::string(root.name()) + ">, not <svg>");
    if (isNode(0)) fail(elems_[0].line, "the root <svg> cannot be a node: put the nodes inside it");
    checkRootSize();
    resolveReferences();
    checkCycles();
    budget_ = 16u * 1024 * 1024 + 32 * text_.size();

    std::vector<engine::NodeDef> roots;
    ParentInfo top;
    top.topLevel = true;
    for (int c : elems_[0].children) {
      if (isNode(c)) roots.push_back(buildNode(c, top));
      else forbidNodesInside(c);
    }
    return roots;
  }

 private:
  [[noreturn]] void fail(int line, std::string problem) const {
    throw LoadError(file_, line, std::move(problem));
  }

  // libxml2 (inside librsvg) refuses what pugixml lets through: catch it here with a line.
  void checkCharacters() const {
    std::string problem;
    std::size_t at = findBadCharacter(text_, problem);
    if (at != std::string_view::npos) fail(lines_.at(static_cast<std::ptrdiff_t>(at)), problem);
  }

  static std::size_t findBadCharacter(std::string_view text, std::string& problem) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
      unsigned char c = s[i];
      if (c < 0x80) {
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          problem = "control character " + std::to_string(c) + " is not allowed in XML";
          return i;
        }
        ++i;
        continue;
      }
      int len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
      bool ok = len > 0 && i + len <= n;
      for (int k = 1; ok && k < len; ++k) ok = (s[i + k] & 0xC0) == 0x80;
      if (ok && len == 3) {
        if (c == 0xE0 && s[i + 1] < 0xA0) ok = false;  // overlong
        if (c == 0xED && s[i + 1] >= 0xA0) ok = false;  // surrogate
      }
      if (ok && len == 4) {
        if (c == 0xF0 && s[i + 1] < 0x90) ok = false;
        if (c == 0xF4 && s[i + 1] >= 0x90) ok = false;
      }
      if (ok && len == 3 && c == 0xEF && s[i + 1] == 0xBF && s[i + 2] >= 0xBE) {
        problem = "character U+FFFE or U+FFFF is not allowed in XML";
        return i;
      }
      if (!ok) {
        problem = "the file is not valid UTF-8";
        return i;
      }
      i += len;
    }
    return std::string_view::npos;
  }

  int lineOf(pugi::xml_node n) const { return lines_.at(n.offset_debug()); }
  // pugixml keeps no offsets for attributes, but their values point into its copy of the text.
  int lineOf(pugi::xml_attribute a, int elementLine) const {
    std::ptrdiff_t offset = a.value() - base_;
    if (!base_ || offset < 0 || offset > static_cast<std::ptrdiff_t>(text_.size())) return elementLine;
    return lines_.at(offset);
  }

  // One pass over every element: indices, depth, ids, namespace prefixes, attributes twice.
  void index(pugi::xml_node root) {
    struct Todo {
      pugi::xml_node node;
      int parent;
      int depth;
    };
    std::vector<Todo> stack{{root, -1, 1}};
    std::vector<std::pair<int, pugi::xml_node>> prefixed;  // checked once all are declared
    while (!stack.empty()) {
      Todo t = stack.back();
      stack.pop_back();
      int idx = static_cast<int>(elems_.size());
      Elem e;
      e.node = t.node;
      e.parent = t.parent;
      e.line = lineOf(t.node);
      elems_.push_back(std::move(e));
      indexOf_[t.node.internal_object()] = idx;
      if (t.parent >= 0) elems_[t.parent].children.push_back(idx);
      if (t.depth > kMaxDepth)
        fail(elems_[idx].line, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");

      bool needsPrefixCheck = std::strchr(t.node.name(), ':') != nullptr;
      checkAttributesOnce(idx);
      for (pugi::xml_attribute a = t.node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        if (name == "xmlns" && std::string_view(a.value()) != kSvgNs)
          fail(lineOf(a, elems_[idx].line),
               "xmlns must be the SVG namespace, not " + quote(a.value()) +
                   " (other markup needs a prefix)");
        if (name.substr(0, 6) == "xmlns:") {
          std::string prefix(name.substr(6));
          if (prefix == "xml" || prefix == "xmlns")
            fail(lineOf(a, elems_[idx].line), "the prefix " + quote(prefix) + " cannot be declared");
          if (!namespaces_.count(prefix)) {
            namespaces_[prefix] = a.value();
            namespaceOrder_.push_back(prefix);
          }
          if (t.parent < 0 && std::string_view(a.value()) == kDollNs) dollPrefix_ = prefix + ":";
        }
        if (name.find(':') != std::string_view::npos) needsPrefixCheck = true;
        if (name == "id" && a.value()[0] != '\0') {
          auto [it, fresh] = ids_.emplace(a.value(), idx);
          if (!fresh) duplicateId(it->second, idx);
        }
      }
      if (needsPrefixCheck) prefixed.emplace_back(idx, t.node);

      std::size_t mark = stack.size();
      for (pugi::xml_node c = t.node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) stack.push_back({c, idx, t.depth + 1});
      std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
    }
    for (auto& [idx, node] : prefixed) {
      checkName(elems_[idx].line, node.name(), false);
      checkPrefix(elems_[idx].line, node.name());
      for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        int line = lineOf(a, elems_[idx].line);
        checkName(line, a.name(), true);
        if (std::string_view(a.name()).substr(0, 6) != "xmlns:") checkPrefix(line, a.name());
      }
    }
  }

  // Sorted, not pairwise: an element may carry a hostile number of attributes.
  void checkAttributesOnce(int idx) {
    names_.clear();
    for (pugi::xml_attribute a = elems_[idx].node.first_attribute(); a; a = a.next_attribute())
      names_.emplace_back(a.name(), a);
    if (names_.size() < 2) return;
    std::stable_sort(names_.begin(), names_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (std::size_t i = 1; i < names_.size(); ++i)
      if (names_[i].first == names_[i - 1].first)
        fail(lineOf(names_[i].second, elems_[idx].line),
             "attribute " + quote(names_[i].first) + " appears twice");
  }

  // pugixml takes "a:b:c" or "a:" as a name; namespace-aware XML takes one prefix and a name.
  void checkName(int line, std::string_view qname, bool attribute) const {
    auto startsName = [](std::string_view part) {
      unsigned char c = static_cast<unsigned char>(part[0]);
      return std::isalpha(c) || c == '_' || c >= 0x80;
    };
    std::size_t colon = qname.find(':');
    std::string_view prefix = qname.substr(0, colon), local = qname.substr(colon + 1);
    if (prefix.empty() || local.empty() || local.find(':') != std::string_view::npos ||
        !startsName(prefix) || !startsName(local))
      fail(line, std::string(attribute ? "attribute" : "element") + " name " + quote(qname) +
                     " is not a valid XML name (one prefix, one name)");
    if (!attribute && prefix == "xmlns") fail(line, "an element cannot use the prefix 'xmlns'");
  }

  void checkPrefix(int line, std::string_view qname) const {
    auto colon = qname.find(':');
    if (colon == std::string_view::npos) return;
    std::string prefix(qname.substr(0, colon));
    if (prefix == "xml" || namespaces_.count(prefix)) return;
    std::string hint = prefix + ":" == dollPrefix_
                           ? " (add xmlns:" + prefix + "=\"" + kDollNs + "\" to the <svg>)"
                           : "";
    fail(line, "namespace prefix " + quote(prefix) + " is not declared" + hint);
  }

  void duplicateId(int first, int second) const {
    std::string id = elems_[second].node.attribute("id").value();
    if (elems_[first].parent == elems_[second].parent && isNode(first) && isNode(second))
      fail(elems_[second].line, "two sibling nodes named " + quote(id) + " (the other is at line " +
                                    std::to_string(elems_[first].line) + ")");
    fail(elems_[second].line, "duplicate id " + quote(id) + " (first used at line " +
                                  std::to_string(elems_[first].line) + ")");
  }

  pugi::xml_attribute dollAttr(int idx, const char* local) const {
    return elems_[idx].node.attribute((dollPrefix_ + local).c_str());
  }
  bool isNode(int idx) const { return bool(dollAttr(idx, "kind")); }

  void checkRootSize() const {
    for (const char* dim : {"width", "height"}) {
      pugi::xml_attribute a = elems_[0].node.attribute(dim);
      if (!a) continue;
      std::string_view v = trim(a.value());
      int line = lineOf(a, elems_[0].line);
      std::size_t pos = 0;
      std::optional<double> n = scanNumber(v, pos);
      std::string_view unit = v.substr(pos);
      static const char* const kUnits[] = {"", "px", "pt", "pc", "mm", "cm", "in", "em", "ex", "%"};
      bool unitOk = std::any_of(std::begin(kUnits), std::end(kUnits),
                                [&](const char* u) { return unit == u; });
      if (!n || !unitOk)
        fail(line, std::string("the <svg> ") + dim + " is not a length: " + quote(a.value()));
      if (!std::isfinite(*n) || std::abs(*n) > kMaxMagnitude)
        fail(line, std::string("the <svg> ") + dim + " " + quote(v) +
                                 " is too large (at most 1000000)");
      if (*n < 0) fail(line, std::string("the <svg> ") + dim + " is negative");
    }
  }

  // href="#id", xlink:href="#id" and url(#id) in any attribute (style included).
  void resolveReferences() {
    for (std::size_t i = 0; i < elems_.size(); ++i) {
      Elem& e = elems_[i];
      bool link = std::string_view(e.node.name()) == "a";  // a hyperlink, not drawn content
      for (pugi::xml_attribute a = e.node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        if (name.substr(0, 5) == "xmlns" || name.substr(0, dollPrefix_.size()) == dollPrefix_)
          continue;
        std::string_view value = a.value();
        int line = lineOf(a, e.line);
        bool href = name == "href" ||
                    (name.size() > 5 && name.substr(name.size() - 5) == ":href");
        if (href) {
          std::string_view v = trim(value);
          if (!link && !v.empty() && v[0] == '#') addRef(static_cast<int>(i), v.substr(1), line);
          continue;
        }
        for (std::size_t p = value.find("url("); p != std::string_view::npos;
             p = value.find("url(", p + 4)) {
          std::size_t q = p + 4;
          while (q < value.size() && isWsp(value[q])) ++q;
          if (q < value.size() && (value[q] == '\'' || value[q] == '"')) ++q;
          if (q >= value.size() || value[q] != '#') continue;  // not a local reference
          std::size_t end = q + 1;
          while (end < value.size() && value[end] != ')' && value[end] != '\'' &&
                 value[end] != '"' && !isWsp(value[end]))
            ++end;
          addRef(static_cast<int>(i), value.substr(q + 1, end - q - 1), line);
        }
      }
    }
  }

  void addRef(int from, std::string_view id, int line) {
    auto it = ids_.find(std::string(id));
    if (it == ids_.end())
      fail(line, "reference to missing element " + quote("#" + std::string(id)));
    elems_[from].refs.push_back(it->second);
    elems_[from].refLines.push_back(line);
  }

  // Drawing an element draws its subtree and what that references, so a cycle in the graph
  // of (children + references) is a reference cycle. Iterative: the chain may be long.
  void checkCycles() {
    enum : char { kWhite, kGray, kBlack };
    std::vector<char> color(elems_.size(), kWhite);
    struct Frame {
      int idx;
      std::size_t edge;
    };
    std::vector<Frame> stack;
    for (std::size_t start = 0; start < elems_.size(); ++start) {
      if (color[start] != kWhite) continue;
      stack.push_back({static_cast<int>(start), 0});
      color[start] = kGray;
      while (!stack.empty()) {
        Frame& f = stack.back();
        Elem& e = elems_[f.idx];
        std::size_t nChildren = e.children.size();
        if (f.edge < nChildren + e.refs.size()) {
          bool isRef = f.edge >= nChildren;
          int next = isRef ? e.refs[f.edge - nChildren] : e.children[f.edge];
          ++f.edge;
          if (color[next] == kGray) {
            std::string id = elems_[next].node.attribute("id").value();
            fail(isRef ? e.refLines[f.edge - 1 - nChildren] : e.line, "cycle of references: " + quote("#" + id) + " ends up drawing itself");
          }
          if (color[next] == kWhite) {
            color[next] = kGray;
            stack.push_back({next, 0});
          }
          continue;
        }
        // Post-order: everything it draws is known now.
        std::uint64_t total = 1;
        for (int c : e.children) total += elems_[c].expanded;
        for (int r : e.refs) total += elems_[r].expanded;
        e.expanded = std::min<std::uint64_t>(total, kMaxExpandedElements + 1);
        color[f.idx] = kBlack;
        stack.pop_back();
      }
    }
  }

  // Every element with doll:kind must sit at the top level or in a container node.
  void forbidNodesInside(int idx, const std::string& picture = {}) const {
    std::vector<int> stack(elems_[idx].children.begin(), elems_[idx].children.end());
    while (!stack.empty()) {
      int i = stack.back();
      stack.pop_back();
      if (isNode(i)) {
        std::string name = elems_[i].node.attribute("id").value();
        std::string what = name.empty() ? "a node" : "node " + quote(name);
        if (!picture.empty() || isNode(idx))
          fail(elems_[i].line, what + " inside picture" +
                                   (picture.empty() ? std::string() : " " + quote(picture)) +
                                   " (line " + std::to_string(elems_[idx].line) +
                                   "): a picture holds plain SVG only");
        fail(elems_[i].line, what + " inside <" + elems_[idx].node.name() + "> (line " +
                                 std::to_string(elems_[idx].line) +
                                 "), which is not a node: give that a doll:kind or move the node out");
      }
      stack.insert(stack.end(), elems_[i].children.begin(), elems_[i].children.end());
    }
  }

  static bool drawsNothing(std::string_view name) {
    static const char* const kSkipped[] = {
        "defs",   "title",  "desc",           "metadata",       "style",    "script",
        "symbol", "marker", "linearGradient", "radialGradient", "clipPath", "mask",
        "filter", "pattern"};
    if (name.find(':') != std::string_view::npos) return true;  // editor data, foreign markup
    return std::any_of(std::begin(kSkipped), std::end(kSkipped),
                       [&](const char* s) { return name == s; });
  }

  engine::NodeDef buildNode(int idx, const ParentInfo& parent) {
    const Elem& e = elems_[idx];
    pugi::xml_attribute kindAttr = dollAttr(idx, "kind");
    std::string_view kind = kindAttr.value();
    if (std::string_view(e.node.name()) != "g")
      fail(e.line, "doll:kind on <" + std::string(e.node.name()) + ">: only a <g> can be a node");
    bool picture = kind == "picture", button = kind == "button", paged = kind == "paged";
    if (!picture && !button && !paged && kind != "group")
      fail(lineOf(kindAttr, e.line), "unknown doll:kind " + quote(kind) + " (use group, paged, button or picture)");

    engine::NodeDef def;
    def.name = e.node.attribute("id").value();
    def.button = button;
    def.file = file_;
    def.line = e.line;
    if (def.name.empty() && !picture)
      fail(e.line, "a " + std::string(kind) + " node needs an id (its name)");
    readCommonAttributes(idx, parent, def, kind);

    if (pugi::xml_attribute t = e.node.attribute("transform"))
      def.placement = parsePlacement(t.value(), lineOf(t, e.line));

    ParentInfo self;
    self.name = def.name;
    self.hasPages = paged || (button && dollAttr(idx, "pages"));
    self.pages = def.pageCount;

    if (picture) {
      forbidNodesInside(idx, def.name.empty() ? "(unnamed)" : def.name);
      def.picture = makePicture(idx, true);
      return def;
    }
    for (int c : e.children) {
      if (isNode(c)) {
        def.children.push_back(buildNode(c, self));
        continue;
      }
      forbidNodesInside(c);
      if (drawsNothing(elems_[c].node.name())) continue;
      // A plain drawing element: an unnamed picture node of its own.
      engine::NodeDef plain;
      plain.file = file_;
      plain.line = elems_[c].line;
      readCommonAttributes(c, self, plain, {});
      plain.picture = makePicture(c, false);
      def.children.push_back(std::move(plain));
    }
    return def;
  }

  // doll:pages, doll:on, doll:visible, doll:touch; kind is empty for a plain element.
  void readCommonAttributes(int idx, const ParentInfo& parent, engine::NodeDef& def,
                            std::string_view kind) {
    const Elem& e = elems_[idx];
    for (pugi::xml_attribute a = e.node.first_attribute(); a; a = a.next_attribute()) {
      std::string_view name = a.name();
      if (name.substr(0, dollPrefix_.size()) != dollPrefix_) continue;
      std::string_view local = name.substr(dollPrefix_.size());
      std::string_view value = a.value();
      int line = lineOf(a, e.line);
      if (local == "kind") {
        continue;
      } else if (local == "pages") {
        if (kind != "paged" && kind != "button")
          fail(line, "doll:pages is only for paged and button nodes");
        std::optional<long> n = parseWhole(value);
        if (!n || *n < 1 || *n > kMaxPages)
          fail(line, "doll:pages must be a whole number from 1 to 10000, not " + quote(value));
        def.pageCount = static_cast<int>(*n);
      } else if (local == "on") {
        readPageRange(line, parent, value, def);
      } else if (local == "visible") {
        if (trim(value) == "true") def.visible = true;
        else if (trim(value) == "false") def.visible = false;
        else fail(line, "doll:visible must be true or false, not " + quote(value));
      } else if (local == "touch") {
        if (trim(value) == "none") def.ignoreTouches = true;
        else if (trim(value) == "auto") def.ignoreTouches = false;
        else fail(line, "doll:touch must be none or auto, not " + quote(value));
      } else {
        fail(line, "unknown attribute " + quote(name) +
                         " (doll: has kind, pages, on, visible and touch)");
      }
    }
    if (kind == "paged" && !dollAttr(idx, "pages"))
      fail(e.line, "a paged node needs doll:pages");
  }

  void readPageRange(int line, const ParentInfo& parent, std::string_view value,
                     engine::NodeDef& def) const {
    if (!parent.hasPages)
      fail(line, parent.topLevel ? "doll:on on a top-level node, which has no parent pages"
                                   : "doll:on on a child of " + quote(parent.name) +
                                         ", which has no pages");
    std::string_view v = trim(value);
    std::size_t dash = v.find('-');
    std::optional<long> first = parseWhole(v.substr(0, dash));
    std::optional<long> last = dash == std::string_view::npos ? first : parseWhole(v.substr(dash + 1));
    if (!first || !last)
      fail(line, "doll:on must be a page 'K' or a range 'K-L', not " + quote(value));
    if (*first > *last) fail(line, "doll:on range " + quote(v) + " is backwards");
    if (*first < 1 || *last > parent.pages)
      fail(line, "doll:on=" + quote(v) + " lies outside the pages 1-" +
                       std::to_string(parent.pages) + " of " + quote(parent.name));
    def.firstPage = static_cast<int>(*first);
    def.lastPage = static_cast<int>(*last);
  }

  // translate, scale and axis-aligned matrix, in a list (composed like SVG: left is outer).
  engine::Placement parsePlacement(std::string_view s, int line) const {
    engine::Placement total;
    std::size_t i = 0;
    auto skipSeparators = [&] {
      while (i < s.size() && (isWsp(s[i]) || s[i] == ',')) ++i;
    };
    skipSeparators();
    while (i < s.size()) {
      std::size_t nameStart = i;
      while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
      std::string_view fn = s.substr(nameStart, i - nameStart);
      while (i < s.size() && isWsp(s[i])) ++i;
      if (fn.empty() || i >= s.size() || s[i] != '(')
        fail(line, "cannot read transform " + quote(s));
      ++i;
      std::vector<double> args;
      for (;;) {
        skipSeparators();
        if (i < s.size() && s[i] == ')') break;
        std::optional<double> n = scanNumber(s, i);
        if (!n) fail(line, "transform " + quote(s) + ": " + std::string(fn) + "() needs numbers");
        if (!std::isfinite(*n) || std::abs(*n) > kMaxMagnitude)
          fail(line, "transform " + quote(s) + ": number too large (at most 1000000)");
        args.push_back(*n);
        if (args.size() > 6) fail(line, "transform " + quote(s) + ": too many numbers");
      }
      ++i;
      engine::Placement step;
      auto arity = [&](std::size_t lo, std::size_t hi) {
        if (args.size() < lo || args.size() > hi)
          fail(line, "transform " + quote(s) + ": " + std::string(fn) + "() takes " +
                         (lo == hi ? std::to_string(lo) : std::to_string(lo) + " or " + std::to_string(hi)) +
                         " numbers");
      };
      if (fn == "translate") {
        arity(1, 2);
        step.x = args[0];
        step.y = args.size() > 1 ? args[1] : 0;
      } else if (fn == "scale") {
        arity(1, 2);
        step.scaleX = args[0];
        step.scaleY = args.size() > 1 ? args[1] : args[0];
      } else if (fn == "matrix") {
        arity(6, 6);
        if (args[1] != 0 || args[2] != 0)
          fail(line, "transform " + quote(s) +
                         " rotates or skews: a node can only be moved and scaled "
                         "(rotate inside a picture instead)");
        step = {args[4], args[5], args[0], args[3]};
      } else if (fn == "rotate" || fn == "skewX" || fn == "skewY") {
        fail(line, "transform " + quote(s) + ": " + std::string(fn) +
                       "() is not a usable placement: a node can only be moved and scaled "
                       "(rotate or skew inside a picture instead)");
      } else {
        fail(line, "unknown transform " + quote(fn));
      }
      if (step.scaleX == 0 || step.scaleY == 0)
        fail(line, "transform " + quote(s) + " has a zero scale");
      total = step.then(total);
      skipSeparators();
    }
    double parts[] = {total.x, total.y, total.scaleX, total.scaleY};
    for (double p : parts)
      if (!std::isfinite(p) || std::abs(p) > kMaxMagnitude)
        fail(line, "transform " + quote(s) + " is too large (at most 1000000)");
    if (std::abs(total.scaleX) < kMinScale || std::abs(total.scaleY) < kMinScale)
      fail(line, "transform " + quote(s) + " scales to (almost) zero");
    return total;
  }

  // The standalone document of a picture: namespaces, <defs> with every element it reaches
  // through references, then its content. For a picture node the content is its children in
  // a <g> that keeps its own attributes (fill, opacity, ...) but not its id, placement and
  // doll: attributes; a plain element is copied whole.
  std::shared_ptr<const engine::Picture> makePicture(int idx, bool pictureNode) {
    const Elem& e = elems_[idx];
    if (e.expanded > kMaxExpandedElements)
      fail(e.line, "this picture expands to more than " + std::to_string(kMaxExpandedElements) +
                       " elements through its references");
    ++stamp_;
    if (scanned_.size() < elems_.size()) {
      scanned_.assign(elems_.size(), 0);
      targeted_.assign(elems_.size(), 0);
    }
    std::vector<int> targets;
    auto scan = [&](int from) {
      std::vector<int> stack{from};
      while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        if (scanned_[i] == stamp_) continue;
        scanned_[i] = stamp_;
        for (int r : elems_[i].refs)
          if (targeted_[r] != stamp_) {
            targeted_[r] = stamp_;
            targets.push_back(r);
          }
        stack.insert(stack.end(), elems_[i].children.begin(), elems_[i].children.end());
      }
    };
    scan(idx);
    for (std::size_t k = 0; k < targets.size(); ++k) scan(targets[k]);

    // Copy only the outermost: a target inside the content or inside another copy is there.
    std::vector<int> copies;
    for (int t : targets) {
      bool inside = false;
      for (int p = t; p >= 0 && !inside; p = elems_[p].parent)
        inside = p == idx || (p != t && targeted_[p] == stamp_);
      if (!inside) copies.push_back(t);
    }
    std::sort(copies.begin(), copies.end());

    pugi::xml_document out;
    pugi::xml_node svg = out.append_child("svg");
    svg.append_attribute("xmlns") = kSvgNs;
    svg.append_attribute("xmlns:xlink") = kXlinkNs;
    // Only the SVG and xlink namespaces mean anything to librsvg; others get a plain URI of
    // their own, as libxml2 refuses some that pugixml takes.
    int other = 0;
    for (const std::string& prefix : namespaceOrder_) {
      if (prefix == "xlink") continue;
      const std::string& uri = namespaces_.at(prefix);
      std::string safe = uri == kSvgNs || uri == kXlinkNs || uri == kDollNs
                             ? uri
                             : "urn:dollmaker:other:" + std::to_string(++other);
      svg.append_attribute(("xmlns:" + prefix).c_str()) = safe.c_str();
    }
    if (!copies.empty() || hasStyles()) {
      pugi::xml_node defs = svg.append_child("defs");
      for (int st : styles_) defs.append_copy(elems_[st].node);
      for (int c : copies) defs.append_copy(elems_[c].node);
    }
    if (pictureNode) {
      pugi::xml_node g = svg.append_child("g");
      for (pugi::xml_attribute a = e.node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        if (name == "id" || name == "transform" || name.substr(0, 5) == "xmlns" ||
            name.substr(0, dollPrefix_.size()) == dollPrefix_)
          continue;
        g.append_copy(a);
      }
      for (pugi::xml_node c = e.node.first_child(); c; c = c.next_sibling()) g.append_copy(c);
    } else {
      svg.append_copy(e.node);
    }
    stripNamespaceDeclarations(svg);
    StringWriter writer;
    out.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
    // Character references (&#1;, &#xD800;) decode to what no XML document may hold.
    // pugixml writes control characters back as &#N;, which XML refuses to read.
    std::string problem;
    if (findBadCharacter(writer.out, problem) != std::string_view::npos)
      fail(e.line, "this picture holds a character reference that XML forbids (" + problem + ")");
    for (std::size_t p = writer.out.find("&#"); p != std::string::npos; p = writer.out.find("&#", p + 2)) {
      long code = std::strtol(writer.out.c_str() + p + 2, nullptr, 10);
      if (code != 9 && code != 10 && code != 13)
        fail(e.line, "this picture holds a character reference that XML forbids (control character " +
                         std::to_string(code) + ")");
    }
    if (writer.out.size() > budget_)
      fail(e.line, "the pictures copy too much referenced art (share smaller elements)");
    budget_ -= writer.out.size();
    return std::make_shared<SvgPicture>(std::move(writer.out), file_, e.line);
  }

  // The root of a picture's document declares every prefix; copies drop their own.
  static void stripNamespaceDeclarations(pugi::xml_node svg) {
    std::vector<pugi::xml_node> stack;
    for (pugi::xml_node c = svg.first_child(); c; c = c.next_sibling()) stack.push_back(c);
    while (!stack.empty()) {
      pugi::xml_node n = stack.back();
      stack.pop_back();
      for (pugi::xml_attribute a = n.first_attribute(); a;) {
        pugi::xml_attribute next = a.next_attribute();
        if (std::string_view(a.name()).substr(0, 5) == "xmlns") n.remove_attribute(a);
        a = next;
      }
      for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) stack.push_back(c);
    }
  }

  // CSS in <style> elements may style any picture, so every document gets a copy.
  bool hasStyles() {
    if (!stylesFound_) {
      stylesFound_ = true;
      for (std::size_t i = 0; i < elems_.size(); ++i)
        if (std::string_view(elems_[i].node.name()) == "style") styles_.push_back(static_cast<int>(i));
    }
    return !styles_.empty();
  }

  std::string_view text_;
  const char* base_ = nullptr;  // the start of pugixml's copy of text_
  std::string file_;
  Lines lines_;
  pugi::xml_document doc_;
  std::vector<Elem> elems_;
  std::unordered_map<const void*, int> indexOf_;
  std::unordered_map<std::string, int> ids_;
  std::unordered_map<std::string, std::string> namespaces_;
  std::vector<std::string> namespaceOrder_;
  std::string dollPrefix_ = "doll:";
  std::vector<unsigned> scanned_, targeted_;
  unsigned stamp_ = 0;
  std::vector<int> styles_;
  std::vector<std::pair<std::string_view, pugi::xml_attribute>> names_;
  bool stylesFound_ = false;
  std::size_t budget_ = 0;
};

const char* kindName(const engine::NodeDef& d) {
  if (d.picture) return "picture";
  if (d.button) return "button";
  return d.pageCount > 1 ? "paged node" : "group";
}

}  // namespace

std::unique_ptr<ArtLibrary> ArtLibrary::load(const std::filesystem::path& file) {
  std::string name = file.string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw LoadError(name, 1, "cannot open the art file (missing or not a file)");
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) throw LoadError(name, 1, "cannot read the art file: " + ec.message());
  if (size > kMaxFileBytes) throw LoadError(name, 1, "the art file is larger than 64 MiB");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) throw LoadError(name, 1, "cannot read the art file");
  return loadString(text.str(), name);
}

std::unique_ptr<ArtLibrary> ArtLibrary::loadString(std::string_view svg, std::string fileName) {
  std::unique_ptr<ArtLibrary> lib(new ArtLibrary());
  lib->roots_ = Loader(svg, fileName).run();
  lib->fileName_ = std::move(fileName);
  return lib;
}

const engine::NodeDef* ArtLibrary::root(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& r : roots_)
    if (r.name == name) return &r;
  return nullptr;
}

const engine::NodeDef* ArtLibrary::find(std::string_view name) const {
  if (name.empty()) return nullptr;  // unnamed pictures are not looked up
  for (const auto& r : roots_)
    if (const engine::NodeDef* d = r.find(name)) return d;
  return nullptr;
}

void ArtLibrary::require(const std::vector<Requirement>& needs) const {
  for (const Requirement& need : needs) {
    const engine::NodeDef* d = find(need.name);
    if (!d) throw LoadError(fileName_, 1, "missing node " + quote(need.name) + " (needed by the app)");
    if (need.button && !d->button)
      throw LoadError(fileName_, d->line,
                      "node " + quote(need.name) + " must be a button (doll:kind=\"button\"), not a " +
                          kindName(*d));
    if (d->pageCount < need.minPages)
      throw LoadError(fileName_, d->line,
                      "node " + quote(need.name) + " has " + std::to_string(d->pageCount) +
                          (d->pageCount == 1 ? " page" : " pages") + ", the app needs at least " +
                          std::to_string(need.minPages) + " (doll:pages)");
  }
}

void ArtLibrary::parseAllPictures() const {
  std::vector<const engine::NodeDef*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(&*it);
  while (!stack.empty()) {
    const engine::NodeDef* d = stack.back();
    stack.pop_back();
    if (auto pic = std::dynamic_pointer_cast<const SvgPicture>(d->picture)) {
      std::string error = pic->error();
      if (!error.empty())
        throw LoadError(pic->file(), pic->line(), "librsvg cannot read this picture: " + error);
    }
    for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) stack.push_back(&*it);
  }
}

}  // namespace art
