/*
 * Lists the buttons on the stage, finds a point where each can be touched, and taps them through
 * the stage's pointer calls. Listing looks only at visibility, touch flags and rectangles;
 * tapPoint() adds the hit tests, so a listed button may still be covered. The script names at the
 * end let callers hold on to a node without a pointer.
 */
#include "app/keys/tap_targets.h"

#include <algorithm>
#include <charconv>

namespace app {
namespace {

// The walk must end at the stage's root, so a node in a detached tree fails. The root's own flags
// are not looked at.
bool shownOnStage(const engine::Node& n, engine::Stage& stage) {
  const engine::Node* p = &n;
  for (; p->parent(); p = p->parent())
    if (!p->visible() || p->ignoresTouches()) return false;
  return p == &stage.root();
}

// A button's disabled twin (`Savepicbuttonfalse`): drawn as a button, it does nothing.
bool isDisabledLook(const engine::Node& n) {
  // The handler count matters: a button whose name ends in "false" but which has a click handler
  // is still listed.
  const std::string& name = n.name();
  return name.size() > 5 && name.ends_with("false") && n.clickHandlerCount() == 0;
}

void collect(engine::Stage& stage, engine::Node& n, std::vector<TapTarget>& out) {
  if (!n.visible() || n.ignoresTouches()) return;
  if (n.isButton()) {
    if (!isDisabledLook(n))
      if (engine::Rect r = screenRect(stage, n); !r.empty()) out.push_back({&n, r});
    // A button's children are not searched, so a button nested in another isn't listed.
    return;
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) collect(stage, *n.childAt(i), out);
}

}  // namespace

engine::Rect screenRect(engine::Stage& stage, const engine::Node& node) {
  const engine::Rect r = node.globalPlacement().apply(node.contentBounds());
  const double l = std::max(0.0, r.x), t = std::max(0.0, r.y);
  const double rr = std::min<double>(stage.width(), r.right());
  const double b = std::min<double>(stage.height(), r.bottom());
  // A node reaching from x = -10 to 30 is cut to 0 to 30. One ending at -5 would get a negative
  // width, which is raised to 0 and so reads as empty.
  return {l, t, std::max(0.0, rr - l), std::max(0.0, b - t)};
}

std::optional<std::pair<double, double>> tapPoint(engine::Stage& stage, engine::Node& button) {
  if (!shownOnStage(button, stage)) return std::nullopt;
  const engine::Rect r = screenRect(stage, button);
  if (r.empty()) return std::nullopt;
  const double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  engine::Node* hit = stage.pick(cx, cy);
  // The hit may be a picture inside the button, so its button ancestor is compared, not the hit
  // itself.
  if (hit && hit->buttonAncestor() == &button) return std::pair{cx, cy};
  // Under something that covers all of it (a panel over a palette): no need to look further.
  if (hit && !hit->buttonAncestor()) {
    const engine::Rect cover = screenRect(stage, *hit);
    if (cover.x <= r.x && cover.y <= r.y && cover.right() >= r.right() &&
        cover.bottom() >= r.bottom())
      return std::nullopt;
  }
  // Ring shapes and partly covered buttons: a coarse grid over the rest.
  for (int j = 1; j < 4; ++j)
    for (int i = 1; i < 4; ++i) {
      // The points lie at a quarter, half and three quarters of each side: 20, 40 and 60 across a
      // button 80 wide at x = 0.
      const double x = r.x + r.w * i / 4, y = r.y + r.h * j / 4;
      if (stage.buttonAt(x, y) == &button) return std::pair{x, y};
    }
  return std::nullopt;
}

bool tapLikeAFinger(engine::Stage& stage, engine::Node& button) {
  const auto p = tapPoint(stage, button);
  if (!p) return false;
  stage.pointerDown(p->first, p->second);
  stage.pointerUp(p->first, p->second);
  return true;
}

std::vector<TapTarget> buttonsInReadingOrder(engine::Stage& stage, engine::Node& scope) {
  std::vector<TapTarget> all;
  if (!shownOnStage(scope, stage) && &scope != &stage.root()) return all;
  collect(stage, scope, all);
  std::stable_sort(all.begin(), all.end(), [](const TapTarget& a, const TapTarget& b) {
    return a.rect.y < b.rect.y || (a.rect.y == b.rect.y && a.rect.x < b.rect.x);
  });
  std::vector<TapTarget> ordered;
  ordered.reserve(all.size());
  for (std::size_t i = 0; i < all.size();) {
    // The list is sorted by top edge, so a row is one unbroken run. With a first button at y = 100
    // and 40 high, a top at 119 joins the row and one at 120 starts the next.
    const double rowEnd = all[i].rect.y + all[i].rect.h / 2;
    std::size_t j = i + 1;
    while (j < all.size() && all[j].rect.y < rowEnd) ++j;
    std::stable_sort(all.begin() + static_cast<std::ptrdiff_t>(i),
                     all.begin() + static_cast<std::ptrdiff_t>(j),
                     [](const TapTarget& a, const TapTarget& b) { return a.rect.x < b.rect.x; });
    ordered.insert(ordered.end(), all.begin() + static_cast<std::ptrdiff_t>(i),
                   all.begin() + static_cast<std::ptrdiff_t>(j));
    i = j;
  }
  return ordered;
}

std::string scriptName(const engine::Node& node) {
  if (!node.name().empty() || !node.parent()) return node.name();
  return node.parent()->name() + "[" + std::to_string(node.index() + 1) + "]";
}

engine::Node* findByScriptName(engine::Node& root, const std::string& name) {
  const auto open = name.find('[');
  // An empty name has no bracket, so the first test keeps back() from being called on it.
  if (open == std::string::npos || name.back() != ']') return root.find(name);
  engine::Node* parent = root.find(name.substr(0, open));
  std::size_t i = 0;
  const char* first = name.data() + open + 1;
  const char* last = name.data() + name.size() - 1;
  auto [p, ec] = std::from_chars(first, last, i);
  // "Color4colors[3]" gives childAt(2). Place 0, a place past the last child, and text such as
  // "[3x]" all give null.
  if (!parent || ec != std::errc() || p != last || i < 1 || i > parent->childCount())
    return nullptr;
  return parent->childAt(i - 1);
}

}  // namespace app
