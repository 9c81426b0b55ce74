#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/behaviour_registry.h"
#include "engine/event_loop.h"
#include "engine/handler_list.h"
#include "engine/hit_tester.h"
#include "engine/node.h"

namespace engine {

enum class ScaleMode { ShowAll, NoScale };
enum class StageAlign { Center, TopLeft };

// The screen: its size in pixels, background colour and scale mode, the root of the scene,
// the behaviour registry, and touch dispatch.
class Stage {
 public:
  explicit Stage(EventLoop& loop);
  ~Stage();

  EventLoop& loop() { return loop_; }
  BehaviourRegistry& behaviours() { return behaviours_; }
  // The stage's own top node; the app's root and the overlays above it are its children.
  Node& root() { return *root_; }

  int width() const { return width_; }
  int height() const { return height_; }
  // Sets the size and, when it changed, runs the resize listeners.
  void resize(int w, int h);
  HandlerList<>& resizeListeners() { return resizeListeners_; }

  // The changes mark: set by every change that can alter a drawn frame (node placement,
  // visibility, tint, pictures, tree, pages, size, background); the window redraws while it
  // is set and clears it once the frame is drawn.
  bool hasChanges() const { return changed_; }
  void markChanged() {
    changed_ = true;
    ++changes_;
  }
  // How many changes were marked so far: a frame drawn at the same count is still current.
  std::uint64_t changeCount() const { return changes_; }
  void clearChanged() { changed_ = false; }

  std::uint32_t backgroundColor() const { return background_; }  // 0xRRGGBB
  void setBackgroundColor(std::uint32_t rgb);
  ScaleMode scaleMode() const { return scaleMode_; }
  void setScaleMode(ScaleMode m) { scaleMode_ = m; }
  StageAlign align() const { return align_; }
  void setAlign(StageAlign a) { align_ = a; }

  // Builds a node from its definition with the children of its first page, then runs the
  // set-up routines of everything built, children before parents. The result is not yet in
  // the scene.
  std::unique_ptr<Node> instantiate(const NodeDef& def);

  // --- touch, in stage pixels ---
  void setHitTester(HitTester* tester) { hitTester_ = tester; }
  Node* pick(double x, double y);      // topmost picture node at the point, or null
  Node* buttonAt(double x, double y);  // the button that a touch there reaches, or null
  // The pressed button looks pressed while the pointer is down over it; with a mouse, the
  // button under the pointer looks hovered. Looks are drawing only.
  void pointerDown(double x, double y);  // press on the button under the point
  void pointerUp(double x, double y);    // click when released over the pressed button
  // The pointer moved. With nothing pressed only the hover look follows it (touch screens have
  // no hover), which is no event; while a button is held, the drag listener hears where the
  // pointer is now, in that button's units, as an event of its own.
  void pointerMove(double x, double y);
  void setDragListener(PointerFn fn) { drag_ = std::move(fn); }
  void pointerCancel();

  // A tap that closes a box or a panel uncovers what lay beneath it, which the user has not
  // seen yet: the second tap of a double tap there must not reach it. A handler that closes
  // one calls absorbDoubleTap() during its tap's event; the next press (and its release) is
  // then dropped if it comes within the double-tap interval and distance of that tap's press
  // and lands on the button that now lies where that tap was. A later or farther tap, or one
  // on another button, works as ever. Outside a pointer event the call does nothing.
  struct DoubleTap {
    std::int64_t intervalMs = 500;  // as desktop platforms count a double click
    double distance = 32;           // stage pixels
  };
  void setDoubleTap(DoubleTap d) { doubleTap_ = d; }
  const DoubleTap& doubleTap() const { return doubleTap_; }
  void absorbDoubleTap();

  // Destroyed at the end of the current event.
  void retire(std::unique_ptr<Node> node);
  void flushRetired();

 private:
  friend class Node;
  void forget(const Node* node);
  // The two halves of instantiate(): a page change builds all that appears first, so that each
  // set-up routine finds its parent and its new siblings in place.
  std::unique_ptr<Node> build(const NodeDef& def);
  void runSetUps(Node& node);
  void setHovered(Node* button);

  EventLoop& loop_;
  BehaviourRegistry behaviours_;
  std::unique_ptr<Node> root_;
  int width_ = 0, height_ = 0;
  std::uint32_t background_ = 0xFFFFFF;
  ScaleMode scaleMode_ = ScaleMode::ShowAll;
  StageAlign align_ = StageAlign::Center;
  HandlerList<> resizeListeners_;
  BoundsHitTester boundsTester_;
  HitTester* hitTester_ = &boundsTester_;
  Node* pressed_ = nullptr;
  Node* hovered_ = nullptr;
  PointerFn drag_;
  struct Press {
    double x = 0, y = 0;
    std::int64_t ms = 0;
  };
  DoubleTap doubleTap_;
  Press lastPress_;
  bool inPointerEvent_ = false;
  bool guardArmed_ = false;
  Press guard_;
  bool changed_ = true;
  std::uint64_t changes_ = 1;
  std::vector<std::unique_ptr<Node>> retired_;
};

}  // namespace engine
