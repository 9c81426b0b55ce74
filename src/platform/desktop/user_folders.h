#pragma once

#include <string>

namespace platform {

// The user's folders, from the XDG settings, with the usual fallbacks under the home folder
// when a folder is not configured.
std::string userDataFolder();       // where this app keeps its data: $XDG_DATA_HOME/dollmaker
std::string userPicturesFolder();   // XDG pictures folder, else ~/Pictures
std::string userDocumentsFolder();  // XDG documents folder, else ~/Documents

// file:// URL of a local path ("" when the path cannot be expressed as one).
std::string fileUrl(const std::string& path);

}  // namespace platform
