#pragma once

#include "context/app_context.h"

namespace app {

// The buttons whose tap closes a box or the colour panel. What that uncovers lies right under
// the finger, unseen: the second tap of a double tap must not choose a colour or an item
// there (the stage absorbs it; a deliberate later tap works as ever).
class ClosingTaps {
 public:
  explicit ClosingTaps(AppContext& ctx);
};

}  // namespace app
