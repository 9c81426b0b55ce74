// Reads the art's structure with pugixml and cuts every picture out into a standalone SVG
// document. See docs/art-format.md for the format and the errors.

#include "art/structure_loader.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "art/art_tree.h"
#include "art/drawing_cost.h"
#include "art/picture_documents.h"
#include "art/placement.h"
#include "art/references.h"
#include "art/text_scan.h"

namespace art::detail {
namespace {

// The message in readPageCount spells this number out, so the two must change together.
constexpr int kMaxPages = 10000;

// What a node passes down for checking its children's doll:on. The value of pages counts only when
// hasPages is set.
struct ParentInfo {
  std::string name;
  bool topLevel = false;
  bool hasPages = false;
  int pages = 1;
};

// Holds the state of one load: the tree, the documents cut from it, and the optional early
// request. buildNode and buildChildren call each other down the tree, while the checks throw
// through tree_.fail.
class Loader {
 public:
  Loader(std::string_view text, std::string file, const EarlyPictures* early)
      : tree_(text, std::move(file)), pictures_(tree_), early_(early) {}

  // The order matters: the cycle check needs resolved references, and documents may be written
  // only once cycles are ruled out, since writing one follows its references.
  std::vector<engine::NodeDef> run() {
    readTree(tree_);
    const Elem& root = tree_.elems[0];
    if (std::string_view(root.node.name()) != "svg")
      tree_.fail(root.line,
                 "the root element is <" + std::string(root.node.name()) + ">, not <svg>");
    if (tree_.isNode(0))
      tree_.fail(root.line, "the root <svg> cannot be a node: put the nodes inside it");
    checkRootSize();
    resolveReferences(tree_);
    checkCycles(tree_);
    checkDrawingCost(tree_);
    // Only prepares documents; buildNode collects them through makePicture. Without an early
    // request the callback is an empty function.
    pictures_.writeAhead(
        picturesToMake(),
        early_ ? early_->take : std::function<void(std::shared_ptr<const SvgPicture>)>{});

    std::vector<engine::NodeDef> roots;
    ParentInfo top;
    top.topLevel = true;
    for (int c : tree_.elems[0].children) {
      if (tree_.isNode(c))
        roots.push_back(buildNode(c, top));
      else
        forbidNodesInside(c);
    }
    return roots;
  }

 private:
  // Only checks the two lengths; nothing here keeps them. Either may be absent, and zero passes.
  void checkRootSize() const {
    const Elem& root = tree_.elems[0];
    for (const char* dim : {"width", "height"}) {
      pugi::xml_attribute a = root.node.attribute(dim);
      if (!a) continue;
      std::string_view v = trim(a.value());
      int line = tree_.lineOf(a, root.line);
      std::size_t pos = 0;
      std::optional<double> n = scanNumber(v, pos);
      // Whatever follows the number must be exactly one of the units: "210mm" leaves "mm", and a
      // bare number leaves the empty unit.
      std::string_view unit = v.substr(pos);
      static const char* const kUnits[] = {"", "px", "pt", "pc", "mm", "cm", "in", "em", "ex", "%"};
      bool unitOk = std::any_of(std::begin(kUnits), std::end(kUnits),
                                [&](const char* u) { return unit == u; });
      if (!n || !unitOk)
        tree_.fail(line, std::string("the <svg> ") + dim + " is not a length: " + quote(a.value()));
      if (!std::isfinite(*n) || std::abs(*n) > kMaxMagnitude)
        tree_.fail(line, std::string("the <svg> ") + dim + " " + quote(v) +
                             " is too large (at most 1000000)");
      if (*n < 0) tree_.fail(line, std::string("the <svg> ") + dim + " is negative");
    }
  }

  // The pictures buildNode makes: picture nodes, and the plain drawing elements of the other
  // nodes; early, those on the early page of the early root. Art with an error may stop before
  // some; they are only written for nothing.
  std::vector<PictureDocuments::Job> picturesToMake() const {
    // Must choose the same elements as buildNode and buildChildren. One missed here is still
    // written later by makePicture, only without the head start.
    std::vector<PictureDocuments::Job> out;
    // The stack visits nodes out of document order, which does no harm: writeAhead sorts the early
    // ones by size, and problems are reported in the order pictures are made.
    std::vector<std::pair<int, bool>> stack;  // an element, early
    for (int c : tree_.elems[0].children)
      if (tree_.isNode(c)) stack.emplace_back(c, false);
    auto add = [&](int i, bool early, bool pictureNode) { out.push_back({i, pictureNode, early}); };
    while (!stack.empty()) {
      const auto [i, early] = stack.back();
      stack.pop_back();
      if (std::string_view(tree_.dollAttr(i, "kind").value()) == "picture") {
        add(i, early, true);
        continue;
      }
      // Parent 0 is the root <svg>, so a deeper node with the same id does not match.
      const bool earlyRoot = early_ && tree_.elems[i].parent == 0 &&
                             early_->root == tree_.elems[i].node.attribute("id").value();
      for (int c : tree_.elems[i].children) {
        // The page is tested only on direct children of the early root. Below them early is simply
        // inherited, whatever doll:on says there.
        const bool e = early || (earlyRoot && mayBeOnPage(c, early_->page));
        if (tree_.isNode(c))
          stack.emplace_back(c, e);
        else if (!drawsNothing(tree_.elems[c].node.name()))
          add(c, e, false);
      }
    }
    return out;
  }

  // Whether doll:on lets the element show on the page; a value in error does (buildNode
  // reports it).
  bool mayBeOnPage(int idx, int page) const {
    std::string_view v = trim(tree_.dollAttr(idx, "on").value());
    // Without doll:on an element shows on every page.
    if (v.empty()) return true;
    std::size_t dash = v.find('-');
    std::optional<long> first = parseWhole(v.substr(0, dash));
    // A single page is a range of one: "3" gives 3 to 3, while "2-4" lets page 3 through.
    std::optional<long> last =
        dash == std::string_view::npos ? first : parseWhole(v.substr(dash + 1));
    return !first || !last || (*first <= page && page <= *last);
  }

  // Every element with doll:kind must sit at the top level or in a container node.
  void forbidNodesInside(int idx, const std::string& picture = {}) const {
    const std::vector<Elem>& elems = tree_.elems;
    // The search starts at the children, so idx itself may be a node, as a picture is.
    std::vector<int> stack(elems[idx].children.begin(), elems[idx].children.end());
    while (!stack.empty()) {
      int i = stack.back();
      stack.pop_back();
      if (tree_.isNode(i)) {
        std::string name = elems[i].node.attribute("id").value();
        std::string what = name.empty() ? "a node" : "node " + quote(name);
        // The name given in picture only shapes the message; any node found is an error either
        // way.
        if (!picture.empty() || tree_.isNode(idx))
          tree_.fail(elems[i].line, what + " inside picture" +
                                        (picture.empty() ? std::string() : " " + quote(picture)) +
                                        " (line " + std::to_string(elems[idx].line) +
                                        "): a picture holds plain SVG only");
        tree_.fail(elems[i].line,
                   what + " inside <" + elems[idx].node.name() + "> (line " +
                       std::to_string(elems[idx].line) +
                       "), which is not a node: give that a doll:kind or move the node out");
      }
      stack.insert(stack.end(), elems[i].children.begin(), elems[i].children.end());
    }
  }

  // Such elements become no picture of their own, but a gradient or symbol still reaches the
  // pictures that refer to it, through their <defs>.
  static bool drawsNothing(std::string_view name) {
    static const char* const kSkipped[] = {
        "defs",   "title",          "desc",           "metadata", "style", "script", "symbol",
        "marker", "linearGradient", "radialGradient", "clipPath", "mask",  "filter", "pattern"};
    if (name.find(':') != std::string_view::npos) return true;  // editor data, foreign markup
    return std::any_of(std::begin(kSkipped), std::end(kSkipped),
                       [&](const char* s) { return name == s; });
  }

  // Checks one node and builds it with everything below it. Its own attributes come before its
  // children, whose doll:on is checked against its page count.
  engine::NodeDef buildNode(int idx, const ParentInfo& parent) {
    const Elem& e = tree_.elems[idx];
    pugi::xml_attribute kindAttr = tree_.dollAttr(idx, "kind");
    std::string_view kind = kindAttr.value();
    if (std::string_view(e.node.name()) != "g")
      tree_.fail(e.line,
                 "doll:kind on <" + std::string(e.node.name()) + ">: only a <g> can be a node");
    bool picture = kind == "picture", button = kind == "button", paged = kind == "paged";
    if (!picture && !button && !paged && kind != "group")
      tree_.fail(tree_.lineOf(kindAttr, e.line),
                 "unknown doll:kind " + quote(kind) + " (use group, paged, button or picture)");

    engine::NodeDef def;
    def.name = e.node.attribute("id").value();
    def.button = button;
    def.file = tree_.file;
    def.line = e.line;
    // Only pictures may go unnamed.
    if (def.name.empty() && !picture)
      tree_.fail(e.line, "a " + std::string(kind) + " node needs an id (its name)");
    readCommonAttributes(idx, parent, def, kind);

    // A picture node's document leaves its placement out, so it applies once, here. A plain
    // element gets no placement of its own because its whole markup, transform included, is copied
    // into its document.
    if (pugi::xml_attribute t = e.node.attribute("transform"))
      def.placement = parsePlacement(t.value(), tree_.file, tree_.lineOf(t, e.line));

    ParentInfo self;
    self.name = def.name;
    // A button has pages only if it says so; without doll:pages its children may not use doll:on.
    self.hasPages = paged || (button && tree_.dollAttr(idx, "pages"));
    self.pages = def.pageCount;

    if (picture) {
      forbidNodesInside(idx, def.name.empty() ? "(unnamed)" : def.name);
      def.picture = pictures_.makePicture(idx, true);
      return def;
    }
    buildChildren(idx, self, def);
    return def;
  }

  // Appends to def.children in document order, with nodes and plain elements mixed as they stand
  // in the art.
  void buildChildren(int idx, const ParentInfo& self, engine::NodeDef& def) {
    for (int c : tree_.elems[idx].children) {
      if (tree_.isNode(c)) {
        def.children.push_back(buildNode(c, self));
        continue;
      }
      // Comes before the skip below, so that a node inside <defs> or the like is reported instead
      // of dropped.
      forbidNodesInside(c);
      if (drawsNothing(tree_.elems[c].node.name())) continue;
      // A plain drawing element: an unnamed picture node of its own.
      engine::NodeDef plain;
      plain.file = tree_.file;
      plain.line = tree_.elems[c].line;
      // Checked against this node as the parent, so a bare shape can be tied to a page: under a
      // node with 3 pages, doll:on="2" shows it on the second. The empty kind makes doll:pages an
      // error here.
      readCommonAttributes(c, self, plain, {});
      plain.picture = pictures_.makePicture(c, false);
      def.children.push_back(std::move(plain));
    }
  }

  // doll:pages, doll:on, doll:visible, doll:touch; kind is empty for a plain element.
  void readCommonAttributes(int idx, const ParentInfo& parent, engine::NodeDef& def,
                            std::string_view kind) const {
    const Elem& e = tree_.elems[idx];
    const std::string& dollPrefix = tree_.dollPrefix;
    // Goes through all the attributes instead of looking up the known ones, so that a misspelt
    // doll: name is caught. Those not given leave def's defaults alone.
    for (pugi::xml_attribute a = e.node.first_attribute(); a; a = a.next_attribute()) {
      std::string_view name = a.name();
      if (name.substr(0, dollPrefix.size()) != dollPrefix) continue;
      std::string_view local = name.substr(dollPrefix.size());
      std::string_view value = a.value();
      int line = tree_.lineOf(a, e.line);
      if (local == "kind") {
        continue;
      } else if (local == "pages") {
        readPageCount(line, kind, value, def);
      } else if (local == "on") {
        readPageRange(line, parent, value, def);
      } else if (local == "visible") {
        if (trim(value) == "true")
          def.visible = true;
        else if (trim(value) == "false")
          def.visible = false;
        else
          tree_.fail(line, "doll:visible must be true or false, not " + quote(value));
      } else if (local == "touch") {
        if (trim(value) == "none")
          def.ignoreTouches = true;
        else if (trim(value) == "auto")
          def.ignoreTouches = false;
        else
          tree_.fail(line, "doll:touch must be none or auto, not " + quote(value));
      } else {
        tree_.fail(line, "unknown attribute " + quote(name) +
                             " (doll: has kind, pages, on, visible and touch)");
      }
    }
    // A missing attribute never turns up in the loop, so this needs its own look. A button may do
    // without.
    if (kind == "paged" && !tree_.dollAttr(idx, "pages"))
      tree_.fail(e.line, "a paged node needs doll:pages");
  }

  void readPageCount(int line, std::string_view kind, std::string_view value,
                     engine::NodeDef& def) const {
    if (kind != "paged" && kind != "button")
      tree_.fail(line, "doll:pages is only for paged and button nodes");
    std::optional<long> n = parseWhole(value);
    // The range is settled while the value is still a long, so the cast below cannot cut it short.
    if (!n || *n < 1 || *n > kMaxPages)
      tree_.fail(line, "doll:pages must be a whole number from 1 to 10000, not " + quote(value));
    def.pageCount = static_cast<int>(*n);
  }

  void readPageRange(int line, const ParentInfo& parent, std::string_view value,
                     engine::NodeDef& def) const {
    // Tested before the value is read: without pages above it, even a well-formed range is an
    // error.
    if (!parent.hasPages)
      tree_.fail(line, parent.topLevel ? "doll:on on a top-level node, which has no parent pages"
                                       : "doll:on on a child of " + quote(parent.name) +
                                             ", which has no pages");
    std::string_view v = trim(value);
    std::size_t dash = v.find('-');
    std::optional<long> first = parseWhole(v.substr(0, dash));
    std::optional<long> last =
        dash == std::string_view::npos ? first : parseWhole(v.substr(dash + 1));
    if (!first || !last)
      tree_.fail(line, "doll:on must be a page 'K' or a range 'K-L', not " + quote(value));
    if (*first > *last) tree_.fail(line, "doll:on range " + quote(v) + " is backwards");
    // With the order already checked, these two tests bound both ends. With 3 pages, "2-3" passes
    // and "3-4" does not. Both ends then fit an int.
    if (*first < 1 || *last > parent.pages)
      tree_.fail(line, "doll:on=" + quote(v) + " lies outside the pages 1-" +
                           std::to_string(parent.pages) + " of " + quote(parent.name));
    def.firstPage = static_cast<int>(*first);
    def.lastPage = static_cast<int>(*last);
  }

  // Must stay declared before pictures_, which is constructed from it and keeps a reference to it.
  ArtTree tree_;
  PictureDocuments pictures_;
  // Null when nothing is wanted early. Not owned: it must last as long as the loader.
  const EarlyPictures* early_;
};

}  // namespace

std::vector<engine::NodeDef> loadStructure(std::string_view text, std::string file,
                                           const EarlyPictures* early) {
  return Loader(text, std::move(file), early).run();
}

}  // namespace art::detail
