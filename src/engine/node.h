#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color_transform.h"
#include "engine/geometry.h"
#include "engine/handler_list.h"
#include "engine/node_def.h"
#include "engine/picture.h"
#include "engine/pointer_event.h"

namespace engine {

class Stage;

// A scene node: name, ordered children (later children draw over earlier ones), placement in
// the parent, visibility, colour transform, an optional picture of its own, and, for paged
// nodes, the page shown.
//
// Lifetime rule: a node that a page change or removeChild() drops is handed to its Stage and
// destroyed only when the current event has been handled, so a handler running on a button
// that its own click removes finishes safely. Keep no raw pointer to a node across events;
// look nodes up by name from a node that outlives them.
class Node {
 public:
  explicit Node(std::string name = {});
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  const NodeDef* def() const { return def_; }
  Stage* stage() const { return stage_; }

  // --- tree ---
  Node* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Node* childAt(std::size_t i) const { return children_[i].get(); }
  int indexOf(const Node* child) const;  // -1 when not a child
  int index() const { return parent_ ? parent_->indexOf(this) : 0; }
  Node* child(std::string_view childName) const;  // direct child
  Node* find(std::string_view nodeName);          // this node or a descendant, depth first
  const Node* find(std::string_view nodeName) const;
  // Adds a node made at run time on top of the others. It is kept across page changes.
  Node& addChild(std::unique_ptr<Node> child);
  // Drops a child (destroyed after the current event). Does nothing for a non-child.
  void removeChild(Node* child);
  // Exchanges the stacking positions of two children. Does nothing unless both are children.
  void swapChildren(Node* a, Node* b);
  void swapChildrenAt(std::size_t i, std::size_t j);

  // --- placement, in the parent's units ---
  double x() const { return placement_.x; }
  double y() const { return placement_.y; }
  double scaleX() const { return placement_.scaleX; }
  double scaleY() const { return placement_.scaleY; }
  const Placement& placement() const { return placement_; }
  void setX(double v);
  void setY(double v);
  void setPosition(double px, double py);
  void setScaleX(double v);
  void setScaleY(double v);
  void setScale(double v) { setScaleX(v), setScaleY(v); }

  bool visible() const { return visible_; }
  void setVisible(bool v);
  // When set, this node and everything under it ignore touches (they neither take nor block).
  bool ignoresTouches() const { return ignoreTouches_; }
  // Draws nothing different, so the stage is not told; what keeps track of touches is.
  void setIgnoresTouches(bool v);

  const ColorTransform& tint() const { return tint_; }
  void setTint(const ColorTransform& t);

  // How a button looks under the pointer: drawing only, never its size or its tint. The
  // stage sets it from pointer input; the renderer draws the node with drawnTint().
  enum class PointerLook : std::uint8_t { Normal, Hover, Pressed };
  PointerLook pointerLook() const { return look_; }
  void setPointerLook(PointerLook look);
  // The tint, darkened while pressed and a little while the pointer hovers.
  ColorTransform drawnTint() const;
  // A button whose colour is the thing it offers (a swatch) must look the same in every
  // look: it is not darkened, and tells each change of look to `shows` instead, which
  // shows it another way (a frame). Many buttons may share one.
  using LookShown = std::function<void(Node&, PointerLook)>;
  void showLookWith(std::shared_ptr<const LookShown> shows);

  const std::shared_ptr<const Picture>& picture() const { return picture_; }
  void setPicture(std::shared_ptr<const Picture> p);

  // --- geometry ---
  // Bounds of the content on the current page in local units: the own picture and every
  // child (hidden ones included), each child's placement applied.
  Rect contentBounds() const;
  // Bounds in the parent's units (placement applied).
  Rect bounds() const { return placement_.apply(contentBounds()); }
  double width() const { return bounds().w; }
  double height() const { return bounds().h; }
  // Sets the axis scale so that the drawn size becomes v; content without size keeps its scale.
  void setWidth(double v);
  void setHeight(double v);
  // Placement of this node in stage pixels (all ancestors applied).
  Placement globalPlacement() const;

  // --- pages (1-based; a node without pages has one) ---
  int page() const { return page_; }
  int pageCount() const { return def_ ? def_->pageCount : 1; }
  // Shows page n (clamped to 1..pageCount). Children not on the new page are dropped, those
  // that appear are created fresh from the art, those on both are kept untouched. Once the page
  // is complete, the set-up routines of what appeared run (children before parents), then the
  // entered page's routine. Going to the page shown does nothing.
  void gotoPage(int n);

  // --- buttons ---
  using PointerHandlers = HandlerList<const PointerEvent&>;
  bool isButton() const { return button_; }
  void setButton(bool b) { button_ = b; }
  bool addClickHandler(HandlerKey key, PointerHandlers::Fn fn) {
    return click_.add(key, std::move(fn));
  }
  // For handlers that need nothing of the event.
  bool addClickHandler(HandlerKey key, std::function<void()> fn) {
    return click_.add(key, [fn = std::move(fn)](const PointerEvent&) { fn(); });
  }
  bool removeClickHandler(HandlerKey key) { return click_.remove(key); }
  bool hasClickHandler(HandlerKey key) const { return click_.contains(key); }
  std::size_t clickHandlerCount() const { return click_.size(); }
  bool addPressHandler(HandlerKey key, PointerHandlers::Fn fn) {
    return press_.add(key, std::move(fn));
  }
  bool addPressHandler(HandlerKey key, std::function<void()> fn) {
    return press_.add(key, [fn = std::move(fn)](const PointerEvent&) { fn(); });
  }
  bool removePressHandler(HandlerKey key) { return press_.remove(key); }
  // Runs the handlers now, whether the node is shown or not. Without an event this is the
  // synthetic click: it names this node as its target and happens at its origin.
  void click();
  void click(const PointerEvent& e) { click_.run(e); }
  void press();
  void press(const PointerEvent& e) { press_.run(e); }
  // The event of a touch at stage point (x, y) on this node.
  PointerEvent eventAt(double stageX, double stageY);

  // Nearest ancestor-or-self that is a button, or null.
  Node* buttonAncestor();

  // --- change ticks, for what keeps something worked out from the tree (a draw list) ---
  // Every change of any node takes the next tick of one clock. changedAt(): the last tick
  // that changed this node itself (placement, visibility, tint, look, picture, touches), or
  // put it where it is; treeChangedAt(): the last that changed it or anything under it, the
  // children's order and number included. What was worked out at tick T still holds for a
  // subtree whose treeChangedAt() is at most T.
  std::uint64_t changedAt() const { return changedAt_; }
  std::uint64_t treeChangedAt() const { return treeChangedAt_; }
  // Unique for the process's lifetime: tells a node from a later one at the same address.
  std::uint64_t serial() const { return serial_; }
  static std::uint64_t changeTick() { return tick_; }

 private:
  friend class Stage;
  void attach(Stage* stage);
  void buildChildrenForPage();
  // Tells the stage that a drawn frame may differ now, and ticks this node's change.
  void markChanged();
  // `self`: the node itself changed; else only what lies under it (its children).
  void tickChange(bool self);

  std::string name_;
  Stage* stage_ = nullptr;
  Node* parent_ = nullptr;
  const NodeDef* def_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  Placement placement_;
  ColorTransform tint_;
  std::shared_ptr<const Picture> picture_;
  PointerHandlers click_;
  PointerHandlers press_;
  int page_ = 1;
  bool visible_ = true;
  bool ignoreTouches_ = false;
  bool button_ = false;
  PointerLook look_ = PointerLook::Normal;
  std::shared_ptr<const LookShown> lookShown_;
  static inline std::uint64_t tick_ = 0;
  std::uint64_t serial_ = ++tick_;
  std::uint64_t changedAt_ = serial_;
  std::uint64_t treeChangedAt_ = serial_;
};

}  // namespace engine
