#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "context/after_event.h"
#include "context/app_state.h"
#include "context/screen_note.h"
#include "context/services.h"
#include "doll/doll.h"
#include "doll/doll_model.h"
#include "engine/stage.h"

namespace app {

// What every feature unit works with: the stage, the shared state, the services, the doll
// model, the scene under the root reached by node name, and the list of work at the end of
// every event. Units keep no pointer to a node that a page change can drop; they look nodes
// up when they need them.
class AppContext {
 public:
  static constexpr std::string_view kRootName = "AppRoot";

  AppContext(engine::Stage& stage, Services services);
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  engine::Stage& stage() { return stage_; }
  engine::BehaviourRegistry& behaviours() { return stage_.behaviours(); }
  Services& services() { return services_; }
  AppState& state() { return state_; }
  const AppState& state() const { return state_; }

  // The root node lives as long as the app, so this one pointer is safe to keep.
  void bindRoot(engine::Node& root) { root_ = &root; }
  engine::Node* root() const { return root_; }
  // A node of the current screen by name, or null.
  engine::Node* find(std::string_view name) const { return root_ ? root_->find(name) : nullptr; }
  // A direct child of the root (the editor screen's panels), or null.
  engine::Node* child(std::string_view name) const { return root_ ? root_->child(name) : nullptr; }
  void setShown(std::string_view name, bool shown) {
    if (engine::Node* n = find(name)) n->setVisible(shown);
  }
  // The box shown over the editor (`Gallery`, or its question while it asks; else
  // `areyousurebox`, `dialogBox`, `exportBox` or `customColorBox`, the one drawn on top when
  // several are), or null.
  engine::Node* openBox() const;
  // The doll: the one model every unit changes and reads. The scene under the root is its
  // view; it is taken up, as the art made it, the first time the doll is asked for once the
  // editor screen's page holds it (a page is complete before any of its routines runs).
  doll::DollModel& doll() {
    takeUpDoll();
    return doll_;
  }
  const doll::DollModel& doll() const {
    takeUpDoll();
    return doll_;
  }

  // The one note area every unit says short things in.
  ScreenNote& note() { return *note_; }
  const ScreenNote& note() const { return *note_; }

  // Wide screen: the test every unit shares.
  bool isWide() const;

  // Shows the editor screen; its set-up runs as the page is entered. Only the first call
  // switches: a retry armed before an earlier successful press may ask again, and the set-up
  // must not run twice over a doll the user has already changed.
  void switchToEditor();
  bool editorShown() const { return editorShown_; }

  // SetRandomColor of the hidden picker of that name, drawing from the app's random source:
  // the picker's handler tints its target before this returns. False when no such picker
  // exists (before the editor screen has started, or an unknown name).
  bool setRandomColor(std::string_view hiddenPicker);

  // The unit's step at the end of every event (after_event.h gives the order and why); an
  // empty function takes it away.
  void afterEvent(AfterEvent step, std::function<void()> fn) {
    afterEvent_[static_cast<std::size_t>(step)] = std::move(fn);
  }

  // Hooks a click handler to every node of that name whenever one is created.
  void onClick(std::string_view node, engine::HandlerKey key, engine::PointerFn fn) {
    stage_.behaviours().onClick(node, key, std::move(fn));
  }

 private:
  void runAfterEvent();
  void takeUpDoll() const {
    if (!sceneDoll_ && root_) takeUpDollFromScene();
  }
  void takeUpDollFromScene() const;

  engine::Stage& stage_;
  Services services_;
  AppState state_;
  engine::Node* root_ = nullptr;
  std::unique_ptr<ScreenNote> note_;
  bool editorShown_ = false;
  std::array<std::function<void()>, static_cast<std::size_t>(AfterEvent::Count)> afterEvent_;
  // Taken up on a const read too: taking it up changes nothing the doll shows.
  mutable doll::DollModel doll_;
  mutable std::optional<doll::Doll> sceneDoll_;
};

}  // namespace app
