#include "engine/node.h"

#include <functional>

#include "engine/stage.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  if (stage_) stage_->forget(this);
}

// --- tree ---

int Node::indexOf(const Node* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

Node* Node::child(std::string_view childName) const {
  for (const auto& c : children_)
    if (c->name_ == childName) return c.get();
  return nullptr;
}

Node* Node::find(std::string_view nodeName) {
  return const_cast<Node*>(std::as_const(*this).find(nodeName));
}

const Node* Node::find(std::string_view nodeName) const {
  if (name_ == nodeName) return this;
  for (const auto& c : children_)
    if (const Node* n = c->find(nodeName)) return n;
  return nullptr;
}

Node& Node::addChild(std::unique_ptr<Node> child) {
  Node& added = *child;
  added.parent_ = this;
  if (stage_) added.attach(stage_);
  children_.push_back(std::move(child));
  added.tickChange(true);  // its placement above changed: all of it is new where it is now
  if (stage_) stage_->markChanged();
  return added;
}

void Node::removeChild(Node* child) {
  int i = indexOf(child);
  if (i < 0) return;
  std::unique_ptr<Node> dropped = std::move(children_[i]);
  children_.erase(children_.begin() + i);
  dropped->parent_ = nullptr;
  tickChange(false);
  if (stage_) stage_->markChanged();
  // A tree outside any stage has no event to wait for.
  if (stage_) stage_->retire(std::move(dropped));
}

void Node::swapChildren(Node* a, Node* b) {
  int i = indexOf(a), j = indexOf(b);
  if (i < 0 || j < 0) return;
  swapChildrenAt(static_cast<std::size_t>(i), static_cast<std::size_t>(j));
}

void Node::swapChildrenAt(std::size_t i, std::size_t j) {
  if (i >= children_.size() || j >= children_.size() || i == j) return;
  std::swap(children_[i], children_[j]);
  tickChange(false);
  if (stage_) stage_->markChanged();
}

void Node::attach(Stage* stage) {
  stage_ = stage;
  for (auto& c : children_) c->attach(stage);
}

// --- placement ---

void Node::setX(double v) {
  placement_.x = v;
  markChanged();
}
void Node::setY(double v) {
  placement_.y = v;
  markChanged();
}
void Node::setPosition(double px, double py) {
  placement_.x = px;
  placement_.y = py;
  markChanged();
}
void Node::setScaleX(double v) {
  placement_.scaleX = v;
  markChanged();
}
void Node::setScaleY(double v) {
  placement_.scaleY = v;
  markChanged();
}
void Node::setVisible(bool v) {
  visible_ = v;
  markChanged();
}
void Node::setIgnoresTouches(bool v) {
  ignoreTouches_ = v;
  tickChange(true);
}
void Node::showLookWith(std::shared_ptr<const LookShown> shows) {
  lookShown_ = std::move(shows);
  tickChange(true);  // the drawn tint follows the look no more, or again
}
void Node::setTint(const ColorTransform& t) {
  tint_ = t;
  markChanged();
}
void Node::setPointerLook(PointerLook look) {
  if (look == look_) return;
  look_ = look;
  if (lookShown_) {
    (*lookShown_)(*this, look);
    return;
  }
  markChanged();
}

ColorTransform Node::drawnTint() const {
  // Darker, not smaller: the layout reads the sizes of buttons. Alpha stays, so the hit test
  // and the outline agree with the normal look.
  static constexpr ColorTransform kPressed{0.72, 0.72, 0.72, 1, 0, 0, 0, 0};
  static constexpr ColorTransform kHover{0.9, 0.9, 0.9, 1, 0, 0, 0, 0};
  if (lookShown_) return tint_;
  switch (look_) {
    case PointerLook::Pressed: return tint_.then(kPressed);
    case PointerLook::Hover: return tint_.then(kHover);
    case PointerLook::Normal: break;
  }
  return tint_;
}

void Node::setPicture(std::shared_ptr<const Picture> p) {
  picture_ = std::move(p);
  markChanged();
}

// --- geometry ---

Rect Node::contentBounds() const {
  Rect r = picture_ ? picture_->bounds() : Rect{};
  if (r.empty()) r = {};
  for (const auto& c : children_) r = r.united(c->bounds());
  return r;
}

namespace {
// Scale that gives `size` units to content `extent` wide, keeping a mirrored axis mirrored.
double scaleFor(double size, double extent, double current) {
  if (!(size > 0)) size = 0;  // negative or NaN: shrink to nothing rather than misbehave
  double s = size / extent;
  return current < 0 ? -s : s;
}
}  // namespace

void Node::setWidth(double v) {
  Rect c = contentBounds();
  if (c.empty()) return;
  setScaleX(scaleFor(v, c.w, placement_.scaleX));
}

void Node::setHeight(double v) {
  Rect c = contentBounds();
  if (c.empty()) return;
  setScaleY(scaleFor(v, c.h, placement_.scaleY));
}

Placement Node::globalPlacement() const {
  Placement p = placement_;
  for (const Node* a = parent_; a; a = a->parent_) p = p.then(a->placement_);
  return p;
}

// --- pages ---

void Node::buildChildrenForPage() {
  if (!def_ || !stage_) return;
  for (const NodeDef& cd : def_->children) {
    if (!cd.onPage(page_)) continue;
    std::unique_ptr<Node> c = stage_->build(cd);
    c->parent_ = this;
    children_.push_back(std::move(c));
  }
}

void Node::gotoPage(int n) {
  const int count = pageCount();
  n = n < 1 ? 1 : (n > count ? count : n);
  // A node with a definition always came from Stage::instantiate, so stage_ is set.
  if (n == page_ || !def_ || !stage_) return;

  const auto& defs = def_->children;
  std::less<const NodeDef*> before;
  auto defIndex = [&](const Node& c) -> std::ptrdiff_t {
    if (!c.def_ || defs.empty()) return -1;
    if (before(c.def_, defs.data()) || !before(c.def_, defs.data() + defs.size())) return -1;
    return c.def_ - defs.data();
  };

  // Sort the current children into those the art made (by their definition's slot) and
  // those added at run time, which stay on top in their order.
  std::vector<std::unique_ptr<Node>> fromArt(defs.size());
  std::vector<std::unique_ptr<Node>> runtime;
  for (auto& c : children_) {
    std::ptrdiff_t i = defIndex(*c);
    if (i >= 0 && !fromArt[i])
      fromArt[i] = std::move(c);
    else
      runtime.push_back(std::move(c));
  }
  children_.clear();

  const int old = page_;
  page_ = n;
  std::vector<std::unique_ptr<Node>> next;
  next.reserve(defs.size() + runtime.size());
  std::vector<Node*> appeared;
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const NodeDef& cd = defs[i];
    if (!cd.onPage(n)) {
      if (fromArt[i]) {
        fromArt[i]->parent_ = nullptr;
        stage_->retire(std::move(fromArt[i]));
      }
    } else if (cd.onPage(old)) {
      // On both pages: kept as it is; one removed at run time stays removed.
      if (fromArt[i]) next.push_back(std::move(fromArt[i]));
    } else {
      std::unique_ptr<Node> c = stage_->build(cd);
      c->parent_ = this;
      appeared.push_back(c.get());
      next.push_back(std::move(c));
    }
  }
  for (auto& c : runtime) next.push_back(std::move(c));
  // A stray copy of a definition's node that the new page creates afresh.
  for (auto& c : fromArt)
    if (c) {
      c->parent_ = nullptr;
      stage_->retire(std::move(c));
    }
  children_ = std::move(next);
  tickChange(false);
  stage_->markChanged();
  // The new page is complete before any of its routines runs.
  for (Node* c : appeared)
    if (indexOf(c) >= 0) stage_->runSetUps(*c);
  stage_->behaviours().runEnteredPage(*this);
}

// --- buttons ---

void Node::markChanged() {
  tickChange(true);
  if (stage_) stage_->markChanged();
}

void Node::tickChange(bool self) {
  const std::uint64_t t = ++tick_;
  if (self) changedAt_ = t;
  for (Node* n = this; n; n = n->parent_) n->treeChangedAt_ = t;
}

PointerEvent Node::eventAt(double stageX, double stageY) {
  PointerEvent e{this, stageX, stageY, 0, 0, false};
  Placement g = globalPlacement();
  e.localX = g.scaleX != 0 ? (stageX - g.x) / g.scaleX : 0;
  e.localY = g.scaleY != 0 ? (stageY - g.y) / g.scaleY : 0;
  return e;
}

void Node::click() {
  Placement g = globalPlacement();
  click_.run(PointerEvent{this, g.x, g.y, 0, 0, true});
}

void Node::press() {
  Placement g = globalPlacement();
  press_.run(PointerEvent{this, g.x, g.y, 0, 0, true});
}

Node* Node::buttonAncestor() {
  for (Node* n = this; n; n = n->parent_)
    if (n->button_) return n;
  return nullptr;
}

}  // namespace engine
