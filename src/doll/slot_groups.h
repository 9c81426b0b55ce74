#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace doll {

enum class Container { Character, Background };

// A linked group: slots that always show the same variant number. The first member leads
// (toggles read its variant). A slot outside every group is a group of its own.
struct SlotGroup {
  Container container;
  std::vector<std::string_view> members;
  int pageRandomN;   // random pick on its item page (0: none)
  int wholeRandomN;  // random pick of Random items (0: none; Clear leaves these groups alone)

  std::string_view lead() const { return members.front(); }
};

// Every group of both containers, in the order Random items draws them.
std::span<const SlotGroup> slotGroups();
// The group whose lead or member is `slot`, or null.
const SlotGroup* groupOf(std::string_view slot);

// The eight stacking markers, and the slot each one is the alternative depth of.
struct StackingPair {
  std::string_view slot;
  std::string_view marker;
};
std::span<const StackingPair> stackingPairs();

}  // namespace doll
