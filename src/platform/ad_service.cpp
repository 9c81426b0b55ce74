/*
 * Gives "top" for `Top` and "bottom" for any other value.
 */
#include "platform/ad_service.h"

namespace platform {

const char* toString(BannerPosition position) {
  return position == BannerPosition::Top ? "top" : "bottom";
}

}  // namespace platform
