/*
 * Runs Clear, Random items and Random colours on the doll behind a confirmation step. A tool bar
 * press goes through choose(), which stores the action's code and then either runs it or shows the
 * box; the Yes and don't-show-again buttons later act on that stored code through executeaction().
 * The code and the flags are references to outside state, so they last from click to click. The
 * root is asked for anew at each use, and clearing or drawing items does nothing while it is null.
 */
#include "doll/whole_doll_actions.h"

#include <utility>

namespace doll {
namespace {

// Tints Clear resets to identity before and after the eyebrow's own start tint. `Background1`
// and `Effect` keep theirs.
constexpr std::string_view kClearTintsBeforeEyebrow[] = {"Nose", "Mouth2", "Background2",
                                                         "Background3", "Background4"};
// Slots in neither list, such as Eye1 and Mouth1, keep their tint through Clear.
constexpr std::string_view kClearTintsAfterEyebrow[] = {
    "Eye2",        "Eye3",        "Skincolor",   "Skincolor2",  "Bodyextra1",
    "Bodyextra2",  "Bodyextra2part2", "Bodyextra3", "Bodyextra3part2", "Hairfront1",
    "Hairfront2",  "Hairback1",   "Hairback2",   "Hairstrand1", "Hairstrand2",
    "Hairtail1",   "Hairtail2",   "Torso1",      "Torso2",      "Bottomwear1",
    "Bottomwear2", "Coat1",       "Coat2",       "Coat3",       "Shoe1",
    "Shoe2",       "Bonusitem1",  "Bonusitem2",  "Bonusitem3",  "Bonusitem4",
    "Bonusitem5",  "Bonusitem6",
};

// Random colours asks the strands and tails first-then-second, unlike the order the pickers
// are created in.
constexpr std::string_view kRandomColorPickers[] = {
    "Background2colors",      "Effectcolors",          "Background3part1colors",
    "Background3part2colors", "Background3part3colors", "Mouthcolors",
    "Eyebrowcolors",          "Eye2colors",            "Eye3colors",
    "Skin1colors",            "Skin2colors",           "Bodyextra1colors",
    "Bodyextra2colors",       "Bodyextra2part2colors", "Bodyextra3colors",
    "Bodyextra3part2colors",  "Hairfront1colors",      "Hairfront2colors",
    "Hairback1colors",        "Hairback2colors",       "Hairstrand1colors",
    "Hairstrand2colors",      "Hairtail1colors",       "Hairtail2colors",
    "Torso1colors",           "Torso2colors",          "Bottomwear1colors",
    "Bottomwear2colors",      "Coat1colors",           "Coat2colors",
    "Shoe1colors",            "Shoe2colors",           "Bonusitem11colors",
    "Bonusitem22colors",      "Bonusitem3colors",      "Bonusitem4colors",
    "Bonusitem5colors",       "Bonusitem6colors",
};

}  // namespace

std::span<const std::string_view> randomColorPickerOrder() { return kRandomColorPickers; }

// The hooks capture `this`, so the object must stay at its address and live as long as the
// registry or the nodes can still call them. Nodes get their handlers on creation, so this has to
// be constructed before the buttons are.
WholeDollActions::WholeDollActions(engine::BehaviourRegistry& reg,
                                   std::function<engine::Node*()> root, ConfirmationFields fields,
                                   RandomDraw draw, RandomColorFromPicker picker)
    : root_(std::move(root)), f_(fields), draw_(std::move(draw)), picker_(std::move(picker)) {
  // Wraps a method without arguments as a click handler; the pointer event is dropped.
  auto hook = [&reg](std::string_view node, engine::HandlerKey key, std::function<void()> fn) {
    reg.onClick(node, key, [fn = std::move(fn)](const engine::PointerEvent&) { fn(); });
  };
  hook("areyousureboxno", "areyousureboxnoClick", [this] { areyousureboxnoClick(); });
  hook("areyousureboxyes", "areyousureboxyesClick", [this] { areyousureboxyesClick(); });
  hook("dontshowagain", "dontshowagainClick", [this] { dontshowagainClick(); });
  // The button of each bar shares one key with its landscape twin. Keys count per node, so both
  // still get their handler.
  hook("Clearbutton", "ClearbuttonClick", [this] { ClearbuttonClick(); });
  hook("Clearbuttonlandscape", "ClearbuttonClick", [this] { ClearbuttonClick(); });
  hook("Randomitembutton", "RandomitembuttonClick", [this] { RandomitembuttonClick(); });
  hook("Randomitembuttonlandscape", "RandomitembuttonClick", [this] { RandomitembuttonClick(); });
  hook("Randomcolorbutton", "RandomcolorbuttonClick", [this] { RandomcolorbuttonClick(); });
  hook("Randomcolorbuttonlandscape", "RandomcolorbuttonClick",
       [this] { RandomcolorbuttonClick(); });
}

// Returns the address of the field so that callers can write it as well as read it; null for a
// code without a flag, such as 5.
std::optional<int>* WholeDollActions::flagOf(int code) {
  switch (code) {
    case 1: return &f_.shownomore1;
    case 2: return &f_.shownomore2;
    case 3: return &f_.shownomore3;
    default: return nullptr;
  }
}

void WholeDollActions::showBox(bool shown) {
  if (engine::Node* r = root_())
    if (engine::Node* box = r->find("areyousurebox")) box->setVisible(shown);
}

// A press while the box shows for another action makes it confirm this one instead.
void WholeDollActions::choose(int code) {
  // Stored first, because executeaction() and the box's buttons learn the action from here.
  f_.areyousure = code;
  // The result is used without a null test. The three callers pass 1 to 3, which flagOf knows; a
  // new code needs its own case there.
  std::optional<int>* flag = flagOf(code);
  // An empty flag is not equal to 2, so it asks first, just as 1 does.
  if (*flag == 2)
    executeaction();
  else
    showBox(true);
}

// The pending code stays as it was; the next choose() overwrites it.
void WholeDollActions::areyousureboxnoClick() { showBox(false); }

void WholeDollActions::dontshowagainClick() {
  // With nothing pending, value_or gives 0, flagOf gives null and no flag is written.
  if (std::optional<int>* flag = flagOf(f_.areyousure.value_or(0))) *flag = 2;
  executeaction();
  // executeaction() returns early for a code without an action and leaves the box up, so it is
  // closed here for that case too.
  showBox(false);
}

void WholeDollActions::executeaction() {
  switch (f_.areyousure.value_or(0)) {
    case 1: clearDoll(); break;
    case 2: randomItems(); break;
    case 3: randomColors(); break;
    default: return;
  }
  showBox(false);
}

void WholeDollActions::clearDoll() {
  engine::Node* r = root_();
  if (!r) return;
  Doll doll(*r);
  // Every slot Random items draws, back to its first look.
  for (const SlotGroup& g : slotGroups())
    if (g.wholeRandomN > 0)
      for (std::string_view s : g.members) doll.setVariant(s, 1);
  // setVariant leaves visibility alone, so a brow hidden by eyes past the eighth would stay hidden
  // although Eye1 is back at 1.
  doll.setShown("Eyebrow", true);
  for (std::string_view s : kClearTintsBeforeEyebrow) doll.setTint(s, engine::ColorTransform{});
  doll.setTint("Eyebrow", kEyebrowDefaultTint);
  for (std::string_view s : kClearTintsAfterEyebrow) doll.setTint(s, engine::ColorTransform{});
}

void WholeDollActions::randomItems() {
  engine::Node* r = root_();
  if (!r) return;
  Doll doll(*r);
  // One draw per group, set on every member.
  for (const SlotGroup& g : slotGroups()) {
    // A skipped group uses up no draw, so the draws fall to the remaining groups in table order.
    if (g.wholeRandomN == 0) continue;
    // The lead's name is enough, as randomPick reaches the whole group. For the nose, with range
    // 5, r 0.5 gives 2.
    doll.randomPick(g.lead(), g.wholeRandomN, draw_);
    // The eye draw decides the eyebrow, whatever the eyebrow's own draw gave.
    if (g.lead() == "Eye1") doll.applyEyebrowRule();
  }
}

// Needs no root, since the tinting is left to the callback. `picker_` must hold a function:
// calling an empty std::function throws.
void WholeDollActions::randomColors() {
  for (std::string_view picker : kRandomColorPickers) picker_(picker);
}

}  // namespace doll
