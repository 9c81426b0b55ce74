#include "engine/stage.h"

#include <cmath>

#include <cstdint>

namespace engine {

namespace {
HandlerKey flushKey(const Stage* s) { return HandlerKey::of("engine.stage.flushRetired", s); }
}  // namespace

Stage::Stage(EventLoop& loop) : loop_(loop), root_(std::make_unique<Node>("stage")) {
  root_->stage_ = this;
  loop_.endOfEvent().add(flushKey(this), [this] { flushRetired(); });
}

Stage::~Stage() {
  loop_.endOfEvent().remove(flushKey(this));
  // Destroy the scene while the members the nodes' destructors use are still alive.
  flushRetired();
  root_.reset();
  pressed_ = nullptr;
  hovered_ = nullptr;
}

void Stage::resize(int w, int h) {
  loop_.dispatch([&] {
    w = w < 0 ? 0 : w;
    h = h < 0 ? 0 : h;
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    markChanged();
    resizeListeners_.run();
  });
}

void Stage::setBackgroundColor(std::uint32_t rgb) {
  background_ = rgb & 0xFFFFFFu;
  markChanged();
}

std::unique_ptr<Node> Stage::instantiate(const NodeDef& def) {
  std::unique_ptr<Node> node = build(def);
  runSetUps(*node);
  return node;
}

std::unique_ptr<Node> Stage::build(const NodeDef& def) {
  auto node = std::make_unique<Node>(def.name);
  node->stage_ = this;
  node->def_ = &def;
  node->button_ = def.button;
  node->placement_ = def.placement;
  node->visible_ = def.visible;
  node->ignoreTouches_ = def.ignoreTouches;
  node->picture_ = def.picture;
  node->page_ = 1;
  node->buildChildrenForPage();
  markChanged();
  return node;
}

void Stage::runSetUps(Node& node) {
  // Children first; a routine may change pages and drop nodes, so walk a snapshot and skip
  // what is no longer there.
  std::vector<Node*> kids;
  kids.reserve(node.childCount());
  for (std::size_t i = 0; i < node.childCount(); ++i) kids.push_back(node.childAt(i));
  for (Node* k : kids)
    if (node.indexOf(k) >= 0) runSetUps(*k);
  behaviours_.runCreated(node);
  behaviours_.runEnteredPage(node);
}

Node* Stage::pick(double x, double y) {
  HitTester* tester = hitTester_ ? hitTester_ : &boundsTester_;
  return tester->pick(*root_, x, y);
}

Node* Stage::buttonAt(double x, double y) {
  Node* n = pick(x, y);
  return n ? n->buttonAncestor() : nullptr;
}

void Stage::pointerDown(double x, double y) {
  loop_.dispatch([&] {
    const std::int64_t now = loop_.nowMs();
    // Only on what now lies where the closing tap was: the button the closing uncovered.
    Node* target = buttonAt(x, y);
    const bool absorbed = guardArmed_ && target && now - guard_.ms <= doubleTap_.intervalMs &&
                          std::hypot(x - guard_.x, y - guard_.y) <= doubleTap_.distance &&
                          buttonAt(guard_.x, guard_.y) == target;
    guardArmed_ = false;
    lastPress_ = {x, y, now};
    if (pressed_) pressed_->setPointerLook(Node::PointerLook::Normal);
    // An absorbed press leaves nothing pressed, so its release clicks nothing either.
    pressed_ = absorbed ? nullptr : target;
    if (!pressed_) return;
    pressed_->setPointerLook(Node::PointerLook::Pressed);
    inPointerEvent_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{inPointerEvent_};
    pressed_->press(pressed_->eventAt(x, y));
  });
}

void Stage::absorbDoubleTap() {
  if (!inPointerEvent_) return;
  guardArmed_ = true;
  guard_ = lastPress_;
}

void Stage::pointerUp(double x, double y) {
  loop_.dispatch([&] {
    inPointerEvent_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{inPointerEvent_};
    Node* pressed = pressed_;
    pressed_ = nullptr;
    if (!pressed) return;
    // Its look first: the click may drop it (forget() then clears the pointers).
    Node* over = buttonAt(x, y);
    pressed->setPointerLook(pressed == hovered_ && over == pressed ? Node::PointerLook::Hover
                                                                   : Node::PointerLook::Normal);
    if (over == pressed) pressed->click(pressed->eventAt(x, y));
  });
}

void Stage::pointerMove(double x, double y) {
  Node* over = buttonAt(x, y);
  if (pressed_) {
    // While held, only the pressed button changes: pressed over it, normal off it.
    if (hovered_ && hovered_ != pressed_) hovered_->setPointerLook(Node::PointerLook::Normal);
    pressed_->setPointerLook(over == pressed_ ? Node::PointerLook::Pressed
                                              : Node::PointerLook::Normal);
    hovered_ = over == pressed_ ? over : nullptr;
    if (drag_)
      loop_.dispatch([&] {
        if (pressed_) drag_(pressed_->eventAt(x, y));
      });
    return;
  }
  setHovered(over);
}

void Stage::pointerCancel() {
  if (pressed_) pressed_->setPointerLook(Node::PointerLook::Normal);
  pressed_ = nullptr;
}

void Stage::setHovered(Node* button) {
  if (button == hovered_) return;
  if (hovered_) hovered_->setPointerLook(Node::PointerLook::Normal);
  hovered_ = button;
  if (hovered_) hovered_->setPointerLook(Node::PointerLook::Hover);
}

void Stage::retire(std::unique_ptr<Node> node) {
  if (!node) return;
  node->parent_ = nullptr;
  bool first = retired_.empty();
  retired_.push_back(std::move(node));
  // Dropped outside any event (set-up code, tests): queue an empty event so the end-of-event
  // flush still comes.
  if (first && !loop_.dispatching()) loop_.post([] {});
}

void Stage::flushRetired() {
  // Destructors may not retire more, but loop anyway rather than trust it.
  while (!retired_.empty()) {
    std::vector<std::unique_ptr<Node>> dying = std::move(retired_);
    retired_.clear();
    dying.clear();
  }
}

void Stage::forget(const Node* node) {
  if (pressed_ == node) pressed_ = nullptr;
  if (hovered_ == node) hovered_ = nullptr;
}

}  // namespace engine
