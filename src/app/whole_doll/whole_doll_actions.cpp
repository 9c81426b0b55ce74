/*
 * Runs the three whole-doll actions, with a confirmation box in front of them. A tool bar button
 * stores its action's code in areyousure and either acts at once or shows the box, depending on
 * that action's shownomore flag. The box's buttons then work on the stored code, which is the only
 * link between the press and the answer.
 */
#include "app/whole_doll/whole_doll_actions.h"

#include "app/locks/category_locks.h"

#include <algorithm>
#include <vector>

#include "color/hidden_pickers.h"
#include "color/target_codes.h"
#include "doll/whole_doll_slots.h"

namespace app {

WholeDollActions::WholeDollActions(AppContext& ctx) : ctx_(ctx) {
  auto hook = [this](std::string_view node, engine::HandlerKey key,
                     void (WholeDollActions::*fn)()) {
    // The handler keeps `this`, so the object must stay alive and in place for as long as clicks
    // can arrive.
    ctx_.onClick(node, key, [this, fn](const engine::PointerEvent&) { (this->*fn)(); });
  };
  using W = WholeDollActions;
  hook("areyousureboxno", "areyousureboxnoClick", &W::areyousureboxnoClick);
  hook("areyousureboxyes", "areyousureboxyesClick", &W::areyousureboxyesClick);
  hook("dontshowagain", "dontshowagainClick", &W::dontshowagainClick);
  // Both tool bars share the handlers: "" gives Clearbutton, "landscape" gives
  // Clearbuttonlandscape.
  for (std::string_view bar : {"", "landscape"}) {
    hook(std::string("Clearbutton").append(bar), "ClearbuttonClick", &W::ClearbuttonClick);
    hook(std::string("Randomitembutton").append(bar), "RandomitembuttonClick",
         &W::RandomitembuttonClick);
    hook(std::string("Randomcolorbutton").append(bar), "RandomcolorbuttonClick",
         &W::RandomcolorbuttonClick);
  }
}

// Points into AppState, so a write through it sticks. Codes without a flag, such as 5 or 0, give
// null.
std::optional<int>* WholeDollActions::flagOf(int code) {
  AppState& s = ctx_.state();
  switch (code) {
    case 1: return &s.shownomore1;
    case 2: return &s.shownomore2;
    case 3: return &s.shownomore3;
    default: return nullptr;
  }
}

// A press while the box shows for another action makes it confirm this one instead.
void WholeDollActions::choose(int code) {
  // Stored first because executeaction() reads the code from there. An unset flag does not equal
  // 2, so it asks. `code` must be 1 to 3, since the pointer is not tested here.
  ctx_.state().areyousure = code;
  if (*flagOf(code) == 2)
    executeaction();
  else
    ctx_.setShown("areyousurebox", true);
}

// The pending code stays behind, but the next press overwrites it before anything runs.
void WholeDollActions::areyousureboxnoClick() { ctx_.setShown("areyousurebox", false); }

void WholeDollActions::dontshowagainClick() {
  // After Clear, areyousure is 1, so shownomore1 becomes 2 and later presses of Clear skip the
  // box.
  if (std::optional<int>* flag = flagOf(ctx_.state().areyousure.value_or(0))) *flag = 2;
  executeaction();
  // Needed for the case where no action is pending: executeaction() then returns without hiding
  // the box.
  ctx_.setShown("areyousurebox", false);
}

void WholeDollActions::executeaction() {
  switch (ctx_.state().areyousure.value_or(0)) {
    case 1: clearDoll(); break;
    case 2: randomItems(); break;
    case 3: randomColors(); break;
    default: return;
  }
  ctx_.setShown("areyousurebox", false);
}

std::span<const std::string_view> WholeDollActions::clearedTints() {
  static const std::vector<std::string_view> tints = [] {
    std::vector<std::string_view> t;
    // Several target codes may tint the same slot; the search keeps its first appearance only. The
    // views point at the names in the code table, which must live as long as this list.
    for (const color::TargetCode& c : color::targetCodes())
      for (const auto* slots : {&c.first, &c.second})
        for (std::string_view s : *slots)
          if (s != "Eyebrow" && s != "Effect" && s != "Background1" &&
              std::find(t.begin(), t.end(), s) == t.end())
            t.push_back(s);
    return t;
  }();
  return tints;
}

void WholeDollActions::clearDoll() {
  if (!ctx_.root()) return;
  doll::DollModel& d = ctx_.doll();
  doll::clearDoll(d, clearedTints());
}

void WholeDollActions::randomItems() {
  if (!ctx_.root()) return;
  doll::DollModel& d = ctx_.doll();
  const AppState& s = ctx_.state();
  // The lock is asked once per group, through its lead slot, and the random numbers come from the
  // app's own source.
  doll::randomItems(
      d, [this] { return ctx_.services().random.next(); },
      [&s](const doll::SlotGroup& g) { return CategoryLocks::mayChange(s, g.lead()); });
}

// A picker of a locked category draws nothing; its slots all share the category.
void WholeDollActions::randomColors() {
  for (const color::HiddenPickerRow& p : color::hiddenPickerRows()) {
    const std::vector<std::string_view> tints = color::hiddenPickerTints(p.name);
    // The empty test guards front(); a picker without tints is not held back by any lock.
    if (!tints.empty() && !CategoryLocks::mayChange(ctx_.state(), tints.front())) continue;
    ctx_.setRandomColor(p.name);
  }
}

}  // namespace app
