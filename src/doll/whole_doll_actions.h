#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "doll/doll.h"
#include "engine/behaviour_registry.h"
#include "engine/node.h"

namespace doll {

// The confirmation fields the whole-doll actions read and write. They belong to the app's
// shared state; the actions get references to them.
struct ConfirmationFields {
  std::optional<int>& areyousure;   // pending action: 1 clear, 2 random items, 3 random colours, 5 none
  std::optional<int>& shownomore1;  // per action: 1 ask first, 2 act at once
  std::optional<int>& shownomore2;
  std::optional<int>& shownomore3;
};

// Asks the hidden picker of that name for a random swatch, which tints the picker's slots.
using RandomColorFromPicker = std::function<void(std::string_view pickerName)>;

// The pickers Random colours asks, in the action's own order.
std::span<const std::string_view> randomColorPickerOrder();

// Clear, Random items and Random colours on the whole doll, behind the box `areyousurebox`,
// hooked to both tool bars' buttons and the box's buttons by node name.
class WholeDollActions {
 public:
  // `root` gives the node that holds the doll's containers and the box (null before it exists).
  WholeDollActions(engine::BehaviourRegistry& behaviours, std::function<engine::Node*()> root,
                   ConfirmationFields fields, RandomDraw draw, RandomColorFromPicker picker);

  void ClearbuttonClick() { choose(1); }
  void RandomitembuttonClick() { choose(2); }
  void RandomcolorbuttonClick() { choose(3); }
  void areyousureboxyesClick() { executeaction(); }
  void areyousureboxnoClick();
  void dontshowagainClick();
  // Performs the pending action and hides the box; any other code does nothing at all.
  void executeaction();

  void clearDoll();
  void randomItems();
  void randomColors();

 private:
  void choose(int code);
  std::optional<int>* flagOf(int code);
  void showBox(bool shown);

  std::function<engine::Node*()> root_;
  ConfirmationFields f_;
  RandomDraw draw_;
  RandomColorFromPicker picker_;
};

}  // namespace doll
