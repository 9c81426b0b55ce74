#pragma once

#include <span>
#include <string>
#include <vector>

#include "doll/doll_snapshot.h"
#include "engine/node_def.h"

namespace doll {

// The largest size of a tint number a snapshot from outside may hold: far beyond any colour
// (multipliers 0 to 1, offsets -255 to 255), small enough that no drawing overflows.
inline constexpr double kMaxTintMagnitude = 1000;

// How many variants each slot of snapshotSlots() has in the art, in that order; 0 for a slot
// the art lacks. `editorDef` holds `Character` and `Background` as children.
std::vector<int> variantCounts(const engine::NodeDef& editorDef);

// Why `snap` is not a doll this art can show in a state the app keeps, or empty when it is:
// variants in range, tints finite and bounded, linked groups on one variant, the eyebrow
// rule, the hair shown or hidden as a whole, stacking swaps in their pairs, the backdrop's
// upper layers all shown or blank (only the two lowest scenes left). The first fault found,
// as a sentence naming the slot.
std::string snapshotFault(const DollSnapshot& snap, std::span<const int> variantCounts);

}  // namespace doll
