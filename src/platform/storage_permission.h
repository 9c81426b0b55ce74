#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The permission to store pictures for the user.
class StoragePermission {
 public:
  using Answer = std::function<void(bool granted)>;

  virtual ~StoragePermission() = default;
  // file:// URL of `fileName` in the user's documents folder: the reference a request is made
  // on. Nothing is created there.
  virtual std::string documentUrl(std::string_view fileName) const = 0;
  // Asks again (every save asks). False when the request cannot be made at all: then no answer
  // ever comes. Otherwise `onAnswer` runs later, as its own event, once per request.
  virtual bool request(Answer onAnswer) = 0;

  // Why the latest refused answer refused, for the user to read: the folder pictures would go
  // into, and what is wrong with it ("cannot be made (Not a directory)"). Set before that
  // answer runs; empty where the platform does not say.
  struct Refusal {
    std::string folder;
    std::string reason;
  };
  virtual Refusal refusal() const { return {}; }
};

}  // namespace platform
