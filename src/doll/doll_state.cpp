/*
 * Flattens the slot groups into one list of names, whose positions serve as the slot indexes of a
 * snapshot.
 */
#include "doll/doll_state.h"

#include <algorithm>

#include "doll/slot_groups.h"

namespace doll {
namespace {

const std::vector<std::string_view>& slotNames() {
  // Built once, on first use, and never changed after, so spans handed out stay valid.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const SlotGroup& g : slotGroups())
      for (std::string_view m : g.members)
        if (m != "Watermark") v.push_back(m);
    return v;
  }();
  return names;
}

}  // namespace

std::span<const std::string_view> snapshotSlots() { return slotNames(); }

int snapshotIndex(std::string_view slot) {
  const auto& names = slotNames();
  auto it = std::find(names.begin(), names.end(), slot);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace doll
