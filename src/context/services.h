/*
 * Bundles references to the platform services, so that copying the bundle copies no service and
 * each one must outlive every holder of a copy.
 */
#pragma once

#include "platform/ad_service.h"
#include "platform/browser.h"
#include "platform/clipboard.h"
#include "platform/debug_log.h"
#include "platform/kept_doll.h"
#include "platform/key_value_store.h"
#include "platform/photo_library.h"
#include "platform/picture_folder.h"
#include "platform/picture_text.h"
#include "platform/random_source.h"
#include "platform/scene_renderer.h"
#include "platform/storage_permission.h"

namespace app {

// The platform services the app calls; owned by whoever starts the app.
struct Services {
  // Reference members have no empty state: all must be bound when the struct is made, and it
  // cannot be assigned afterwards.
  platform::KeyValueStoreFactory& stores;
  platform::Browser& browser;
  platform::DebugLog& log;
  platform::AdService& ads;
  platform::RandomSource& random;
  platform::StoragePermission& permission;
  platform::PhotoLibrary& photos;
  platform::SceneRenderer& scene;
  platform::PictureTextReader& pictureTexts;
  platform::Clipboard& clipboard;
  platform::KeptDoll& kept;
  platform::PictureFolder& pictureFolder;
};

}  // namespace app
