#pragma once

#include <string_view>

#include "engine/color_transform.h"

namespace doll {

// Where the doll model shows its changes: it hands each one over as it makes it, by slot
// name, so that whatever reads the view within the same event sees it at once.
class DollView {
 public:
  virtual ~DollView() = default;

  virtual void setVariant(std::string_view slot, int n) = 0;
  virtual void setTint(std::string_view slot, const engine::ColorTransform& tint) = 0;
  virtual void setShown(std::string_view slot, bool shown) = 0;
  virtual void stackingSwap(std::string_view slot, std::string_view marker) = 0;
};

}  // namespace doll
