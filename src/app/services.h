#pragma once

#include <memory>
#include <string_view>

#include "platform/ad_service.h"
#include "platform/browser.h"
#include "platform/debug_log.h"
#include "platform/key_value_store.h"
#include "platform/random_source.h"

namespace app {

// The platform services the app calls; owned by whoever starts the app.
struct Services {
  platform::KeyValueStoreFactory& stores;
  platform::Browser& browser;
  platform::DebugLog& log;
  platform::AdService& ads;
  platform::RandomSource& random;
};

}  // namespace app
