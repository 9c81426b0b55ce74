#pragma once

#include <string>
#include <string_view>

#include "context/app_context.h"

namespace saving {

// A dim sheet over the whole screen, right under the boxes: while a box shows, it takes the
// taps meant for the editor beneath. Made when first shown; it follows the screen's size.
class Veil {
 public:
  Veil(app::AppContext& ctx, std::string_view name);
  void show();
  void hide();

 private:
  void place();

  app::AppContext& ctx_;
  std::string name_;
};

}  // namespace saving
