/*
 * Records which elements each element refers to by id, then walks children and references as one
 * graph to refuse cycles and to count what drawing each element comes to. The tree's ids must be
 * filled before resolveReferences, and that must run before checkCycles, which reads the refs and
 * refLines it leaves. Elements are named by their index in tree.elems throughout, and errors carry
 * the line of the attribute or element at fault.
 */
#include "art/references.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "art/text_scan.h"

namespace art::detail {
namespace {

void addRef(ArtTree& tree, int from, std::string_view id, int line) {
  auto it = tree.ids.find(std::string(id));
  if (it == tree.ids.end())
    tree.fail(line, "reference to missing element " + quote("#" + std::string(id)));
  // The two lists grow together, so refLines[k] is the line of refs[k]. Repeated references are
  // kept, and each counts towards expanded.
  tree.elems[from].refs.push_back(it->second);
  tree.elems[from].refLines.push_back(line);
}

// Every url(#id) in the value; url(other) points outside the art and is left alone.
void addUrlRefs(ArtTree& tree, int from, std::string_view value, int line) {
  // A style may hold several: "fill:url(#a);stroke:url( '#b' )" gives a and b.
  for (std::size_t p = value.find("url("); p != std::string_view::npos;
       p = value.find("url(", p + 4)) {
    std::size_t q = p + 4;
    while (q < value.size() && isWsp(value[q])) ++q;
    if (q < value.size() && (value[q] == '\'' || value[q] == '"')) ++q;
    if (q >= value.size() || value[q] != '#') continue;  // not a local reference
    std::size_t end = q + 1;
    while (end < value.size() && value[end] != ')' && value[end] != '\'' && value[end] != '"' &&
           !isWsp(value[end]))
      ++end;
    addRef(tree, from, value.substr(q + 1, end - q - 1), line);
  }
}

}  // namespace

void resolveReferences(ArtTree& tree) {
  for (std::size_t i = 0; i < tree.elems.size(); ++i) {
    const Elem& e = tree.elems[i];
    // Only its href is passed over; a url(#id) in its other attributes still counts.
    bool link = std::string_view(e.node.name()) == "a";  // a hyperlink, not drawn content
    for (pugi::xml_attribute a = e.node.first_attribute(); a; a = a.next_attribute()) {
      std::string_view name = a.name();
      if (name.substr(0, 5) == "xmlns" || name.substr(0, tree.dollPrefix.size()) == tree.dollPrefix)
        continue;
      std::string_view value = a.value();
      int line = tree.lineOf(a, e.line);
      bool href = name == "href" || (name.size() > 5 && name.substr(name.size() - 5) == ":href");
      if (href) {
        std::string_view v = trim(value);
        if (!link && !v.empty() && v[0] == '#')
          addRef(tree, static_cast<int>(i), v.substr(1), line);
        continue;
      }
      addUrlRefs(tree, static_cast<int>(i), value, line);
    }
  }
}

// Drawing an element draws its subtree and what that references, so a cycle in the graph
// of (children + references) is a reference cycle. Iterative: the chain may be long.
void checkCycles(ArtTree& tree) {
  std::vector<Elem>& elems = tree.elems;
  // White is not reached yet, gray is on the chain now being followed, black is finished with its
  // expanded known.
  enum : char { kWhite, kGray, kBlack };
  std::vector<char> color(elems.size(), kWhite);
  struct Frame {
    int idx;
    // The next edge to follow, children first and then references: with two children, edge 2 is
    // refs[0].
    std::size_t edge;
  };
  std::vector<Frame> stack;
  for (std::size_t start = 0; start < elems.size(); ++start) {
    if (color[start] != kWhite) continue;
    stack.push_back({static_cast<int>(start), 0});
    color[start] = kGray;
    while (!stack.empty()) {
      Frame& f = stack.back();
      Elem& e = elems[f.idx];
      std::size_t nChildren = e.children.size();
      if (f.edge < nChildren + e.refs.size()) {
        bool isRef = f.edge >= nChildren;
        int next = isRef ? e.refs[f.edge - nChildren] : e.children[f.edge];
        // Moved on before the push below, which may reallocate the stack and leave f dangling. The
        // error line therefore subtracts one again.
        ++f.edge;
        if (color[next] == kGray) {
          std::string id = elems[next].node.attribute("id").value();
          tree.fail(isRef ? e.refLines[f.edge - 1 - nChildren] : e.line,
                    "cycle of references: " + quote("#" + id) + " ends up drawing itself");
        }
        // A black element is not walked again: being shared by several users is no cycle, and its
        // count is ready.
        if (color[next] == kWhite) {
          color[next] = kGray;
          stack.push_back({next, 0});
        }
        continue;
      }
      // Post-order: everything it draws is known now.
      std::uint64_t total = 1;
      for (int c : e.children) total += elems[c].expanded;
      for (int r : e.refs) total += elems[r].expanded;
      // Capping at every level keeps sums small where references double over and over, yet still
      // shows the limit was passed. Below it the count is exact: two references to an element of 3
      // give 1 + 3 + 3 = 7.
      e.expanded = std::min<std::uint64_t>(total, kMaxExpandedElements + 1);
      color[f.idx] = kBlack;
      stack.pop_back();
    }
  }
}

}  // namespace art::detail
