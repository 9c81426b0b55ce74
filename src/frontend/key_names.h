#pragma once

// The front end's only knowledge of keys: SDL's key codes turned into the names the app and
// scripts use (`key COMBO`); everything else about keys is the app's.

#include <SDL.h>

#include <string>

namespace frontend {

// The app's name of a key, or empty for a key the app has no use for.
std::string keyName(SDL_Keycode k);

}  // namespace frontend
