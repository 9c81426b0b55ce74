/*
 * Refuses art that uses filters or whose text is too large or too long, ending through
 * ArtTree::fail at the first breach met. CostCheck::run scans the style sheets, then visits the
 * elements in index order, giving each a scale and a font size built on its parent's and
 * collecting the text elements. The collected texts are weighed only after that pass, since a
 * reference anywhere in the art may enlarge them. The free functions turn CSS and transform
 * strings into the numbers this needs.
 */
#include "art/drawing_cost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace art::detail {
namespace {

// Drops a namespace prefix, so svg:filter and filter are treated alike. The view points into the
// node's name and lives as long as that does.
std::string_view localName(const char* name) {
  std::string_view n(name);
  auto colon = n.find(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Takes the element name as written, case included. The length test lets a bare "fe" through while
// feTurbulence matches.
bool isFilterPrimitive(std::string_view n) {
  return n == "filter" || (n.size() > 2 && n.substr(0, 2) == "fe");
}

// The cast to unsigned char matters: UTF-8 bytes above 127 may be negative as char, which
// std::tolower must not be given.
std::string lower(std::string_view s) {
  std::string o(s);
  for (char& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return o;
}

// Every value of `property` declared in CSS text (a style attribute or a style sheet).
std::vector<std::string> cssValues(std::string_view css, std::string_view property) {
  // A plain text search, not a CSS parser: it finds the name, checks both of its sides and takes
  // the value up to the next ; or }. The values come back in lower case and in source order, so
  // for one style attribute the last is the one that counts.
  std::vector<std::string> out;
  const std::string text = lower(css);
  std::size_t at = 0;
  while ((at = text.find(property, at)) != std::string::npos) {
    // Rejects a match in the middle of a longer name: looking for "font" must not stop at
    // "x-font". The other side is guarded by the colon test, which drops "font-size" because a
    // hyphen follows the match.
    const bool startsWord =
        at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '-');
    std::size_t i = at + property.size();
    // Moves on before either continue below, or the same match would be found forever.
    at = i;
    if (!startsWord) continue;
    while (i < text.size() && isWsp(text[i])) ++i;
    if (i >= text.size() || text[i] != ':') continue;
    std::size_t end = text.find_first_of(";}", i + 1);
    out.push_back(std::string(trim(std::string_view(text).substr(
        i + 1, end == std::string::npos ? std::string::npos : end - i - 1))));
  }
  return out;
}

// A CSS or SVG length in user units, relative sizes against `inherited`; nothing when it is
// none of those (a keyword the cost check need not weigh).
std::optional<double> fontLength(std::string_view v, double inherited) {
  std::string s = lower(trim(v));
  if (s == "xx-small" || s == "x-small" || s == "small" || s == "medium" || s == "large" ||
      s == "x-large" || s == "xx-large" || s == "xxx-large")
    return 48.0;
  if (s == "larger") return inherited * 1.2;
  if (s == "smaller") return inherited / 1.2;
  std::size_t pos = 0;
  std::optional<double> n = scanNumber(s, pos);
  if (!n) return std::nullopt;
  std::string unit = std::string(trim(std::string_view(s).substr(pos)));
  // Cuts off a priority mark: "12pt !important" leaves the unit pt and gives 12 * 96 / 72 = 16.
  if (auto bang = unit.find('!'); bang != std::string::npos)
    unit = std::string(trim(std::string_view(unit).substr(0, bang)));
  double f = 1;
  if (unit.empty() || unit == "px")
    f = 1;
  else if (unit == "pt")
    f = 96.0 / 72;
  else if (unit == "pc")
    f = 16;
  else if (unit == "mm")
    f = 96 / 25.4;
  else if (unit == "cm")
    f = 96 / 2.54;
  else if (unit == "in")
    f = 96;
  else if (unit == "q")
    f = 96 / 101.6;
  else if (unit == "em" || unit == "rem")
    f = inherited;
  else if (unit == "ex" || unit == "ch")
    f = inherited / 2;
  else if (unit == "%")
    f = inherited / 100;
  else if (unit == "vw" || unit == "vh" || unit == "vmin" || unit == "vmax")
    f = 100;  // of a big view
  else
    return std::nullopt;
  // The sign is dropped, so a negative length is weighed by its magnitude.
  return std::abs(*n) * f;
}

// The sizes the `font` shorthand may carry: every length in it.
std::vector<double> shorthandSizes(std::string_view v, double inherited) {
  std::vector<double> out;
  std::string s = lower(v);
  // The slash splits size from line height: "italic 12px/1.5 serif" yields 12 and 1.5. Both are
  // weighed, as nothing here tells which one is the size.
  for (char& c : s)
    if (c == '/' || c == ',') c = ' ';
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isWsp(s[i])) ++i;
    std::size_t j = i;
    while (j < s.size() && !isWsp(s[j])) ++j;
    std::string_view tok = std::string_view(s).substr(i, j - i);
    if (!tok.empty() && (std::isdigit(static_cast<unsigned char>(tok[0])) || tok[0] == '.'))
      if (auto n = fontLength(tok, inherited)) out.push_back(*n);
    i = j;
  }
  return out;
}

// How much a transform list can enlarge what it draws (at most; 1 for what it cannot read).
double transformScale(std::string_view t) {
  // The factors multiply along the list: "scale(2) scale(3,-5)" gives 2 * 5 = 10. Functions not
  // named below, such as translate and rotate, leave the factor at 1.
  double scale = 1;
  std::size_t i = 0;
  while (i < t.size()) {
    std::size_t open = t.find('(', i);
    if (open == std::string_view::npos) break;
    std::size_t close = t.find(')', open);
    if (close == std::string_view::npos) break;
    // The name is whatever stands between the previous closing parenthesis and this opening one,
    // so a comma separating two transforms is still in front of it and has to go.
    std::string name = lower(trim(t.substr(i, open - i)));
    while (!name.empty() && (name.front() == ',' || isWsp(name.front()))) name.erase(0, 1);
    std::vector<double> args;
    std::string_view inside = t.substr(open + 1, close - open - 1);
    std::size_t p = 0;
    while (p < inside.size()) {
      while (p < inside.size() && (isWsp(inside[p]) || inside[p] == ',')) ++p;
      if (p >= inside.size()) break;
      auto n = scanNumber(inside, p);
      if (!n) break;
      args.push_back(*n);
    }
    double f = 1;
    // The larger axis counts, by magnitude, since a mirror such as scale(-4) enlarges as much as
    // scale(4). For a matrix the lengths of its two column vectors are compared: matrix(3 4 0 1 0
    // 0) gives max(5, 1) = 5. A skew of 45 degrees gives 1 + 1 = 2.
    if (name == "scale" && !args.empty())
      f = std::max(std::abs(args[0]), std::abs(args.size() > 1 ? args[1] : args[0]));
    else if (name == "matrix" && args.size() >= 4)
      f = std::max(std::hypot(args[0], args[1]), std::hypot(args[2], args[3]));
    else if ((name == "skewx" || name == "skewy") && !args.empty())
      f = 1 + std::abs(std::tan(args[0] * M_PI / 180));
    // The floor keeps a factor of zero out of the product: infinity times zero would be NaN, and
    // one infinite factor has to keep the whole result infinite.
    if (std::isfinite(f))
      scale *= std::max(f, 1e-9);
    else
      scale = INFINITY;
    i = close + 1;
  }
  return scale;
}

// Holds one scale and one font size per element, under the same indices as ArtTree::elems. The
// tree is kept by reference and must outlive the check.
class CostCheck {
 public:
  explicit CostCheck(const ArtTree& tree)
      : t_(tree), scale_(tree.elems.size(), 1.0), size_(tree.elems.size(), 16.0) {}

  void run() {
    sheets();
    // Elements come in document order, every parent before its children.
    for (std::size_t i = 0; i < t_.elems.size(); ++i) visit(static_cast<int>(i));
    // What a reference draws is drawn at the referencing element's scale too.
    double useScale = 1;
    // The largest scale of any referencing element stands for all of them, which spares following
    // each reference to its target. It starts at 1, so a reference that shrinks never lowers a
    // text's estimate.
    for (std::size_t i = 0; i < t_.elems.size(); ++i)
      if (!t_.elems[i].refs.empty()) useScale = std::max(useScale, scale_[i]);
    for (int text : texts_) {
      // A size of 20 under scale(10) is 200 units. If the text can be referenced and some
      // reference sits at scale 6, it counts as 1200 and is refused.
      double effective = size_[text] * scale_[text] * (referenced(text) ? useScale : 1);
      // Written as a negated <= so that NaN, for which every comparison is false, is refused too.
      if (!(effective <= kMaxFontSize))
        t_.fail(t_.elems[text].line, "text drawn " + bigNumber(effective) +
                                         " units high; the art format allows at most " +
                                         bigNumber(kMaxFontSize));
    }
  }

 private:
  static std::string bigNumber(double v) {
    if (!std::isfinite(v)) return "without bound";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
  }

  // Text and CDATA pieces are joined before the search, as a declaration may run across them.
  void sheets() {
    for (std::size_t i = 0; i < t_.elems.size(); ++i) {
      const Elem& e = t_.elems[i];
      if (localName(e.node.name()) != "style") continue;
      std::string css;
      for (pugi::xml_node c = e.node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) css += c.value();
      // A rule is not matched to elements here, so its sizes are weighed at scale 1 against a
      // parent size of 16: 7000% gives 1120 and is refused.
      checkCss(css, e.line, 16, 1, /*sheet=*/true);
    }
  }

  // A filter in CSS; a font size in CSS against the limit at `scale`.
  void checkCss(std::string_view css, int line, double inherited, double scale, bool sheet) {
    for (const auto& v : cssValues(css, "filter"))
      if (v != "none")
        t_.fail(line, "filters are not part of the art format (filter: " + quote(v) + ")");
    for (const auto& v : cssValues(css, "font-size"))
      if (auto n = fontLength(v, inherited)) checkSize(*n * (sheet ? 1 : scale), line);
    for (const auto& v : cssValues(css, "font"))
      for (double n : shorthandSizes(v, inherited)) checkSize(n * (sheet ? 1 : scale), line);
  }

  void checkSize(double effective, int line) {
    if (!(effective <= kMaxFontSize))
      t_.fail(line, "text drawn " + bigNumber(effective) +
                        " units high; the art format allows at most " + bigNumber(kMaxFontSize));
  }

  // Reads the parent's entries in scale_ and size_, so the parent must have been visited already.
  void visit(int idx) {
    const Elem& e = t_.elems[idx];
    const std::string_view name = localName(e.node.name());
    if (isFilterPrimitive(name))
      t_.fail(e.line,
              "filters are not part of the art format (<" + std::string(e.node.name()) + ">)");
    double inherited = e.parent >= 0 ? size_[e.parent] : 16;
    double scale = e.parent >= 0 ? scale_[e.parent] : 1;
    if (pugi::xml_attribute a = e.node.attribute("transform")) scale *= transformScale(a.value());
    scale_[idx] = scale;
    double size = inherited;
    // Any value other than none is refused, an empty one included.
    if (pugi::xml_attribute a = e.node.attribute("filter"); a && lower(trim(a.value())) != "none")
      t_.fail(t_.lineOf(a, e.line),
              "filters are not part of the art format (filter=" + quote(a.value()) + ")");
    if (pugi::xml_attribute a = e.node.attribute("font-size"))
      if (auto n = fontLength(a.value(), inherited)) size = *n;
    if (pugi::xml_attribute a = e.node.attribute("style")) {
      checkCss(a.value(), t_.lineOf(a, e.line), inherited, scale, false);
      // Runs after the font-size attribute because a style declaration overrides it. Relative
      // sizes are still taken against the parent's size, not the attribute's.
      for (const auto& v : cssValues(a.value(), "font-size"))
        if (auto n = fontLength(v, inherited)) size = *n;
    }
    size_[idx] = size;
    if (name == "text" || name == "tspan" || name == "textPath") {
      texts_.push_back(idx);
      // Only the outer element is counted, as the count takes in its descendants; a tspan counted
      // on its own would be added to allText_ a second time.
      if (name == "text") countText(e);
    }
  }

  void countText(const Elem& e) {
    std::size_t chars = 0;
    std::vector<pugi::xml_node> stack{e.node};
    while (!stack.empty()) {
      pugi::xml_node n = stack.back();
      stack.pop_back();
      for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
          // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter
          // such as é counts once.
          for (const char* p = c.value(); *p; ++p)
            if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++chars;  // code points
        } else if (c.type() == pugi::node_element) {
          stack.push_back(c);
        }
      }
    }
    if (chars > kMaxTextCharacters)
      t_.fail(e.line, "a text of " + std::to_string(chars) + " characters; the art format allows " +
                          std::to_string(kMaxTextCharacters) + " in one text");
    allText_ += chars;
    if (allText_ > kMaxAllTextCharacters)
      t_.fail(e.line, "more than " + std::to_string(kMaxAllTextCharacters) +
                          " characters of text in the art");
  }

  // True when the element or an ancestor is the target of a reference, since referencing a group
  // draws the texts within it. The marks are built on the first call and reused for later texts.
  bool referenced(int idx) {
    if (referencedMarks_.empty()) {
      referencedMarks_.assign(t_.elems.size(), 0);
      for (const Elem& e : t_.elems)
        for (int r : e.refs) referencedMarks_[r] = 1;
    }
    for (int i = idx; i >= 0; i = t_.elems[i].parent)
      if (referencedMarks_[i]) return true;
    return false;
  }

  const ArtTree& t_;
  std::vector<double> scale_, size_;
  std::vector<int> texts_;
  std::vector<char> referencedMarks_;
  std::size_t allText_ = 0;
};

}  // namespace

void checkDrawingCost(const ArtTree& tree) { CostCheck(tree).run(); }

}  // namespace art::detail
