#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "doll/doll.h"
#include "doll/doll_model.h"
#include "doll/doll_state.h"
#include "engine/color_transform.h"

namespace doll {

// What the scene shows now.
DollSnapshot capture(const Doll& doll);

// Makes the scene show exactly `snap`: variants, shown flags, tints, then stacking. Only what
// differs is touched, through the doll's own operations. The eyebrow's shown flag is then
// taken from Eye1 (the eyebrow rule), which every captured snapshot already obeys.
void restore(Doll& doll, const DollSnapshot& snap);

// What a model needs to hold the doll the scene shows now: the art's variant counts, the swap
// pairs present, and the scene's state.
DollModel::Facts factsOf(const Doll& doll);

// The same two on the model: its value, and DollModel::assign.
inline DollSnapshot capture(const DollModel& doll) { return doll.state(); }
inline void restore(DollModel& doll, const DollSnapshot& snap) { doll.assign(snap); }

}  // namespace doll
