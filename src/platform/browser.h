#pragma once

#include <string>
#include <string_view>

namespace platform {

// Where the maker's website lives unless the host is told otherwise. Ends with '/', so pages
// are appended: siteUrl() + "privacy-policy-apps/".
inline constexpr std::string_view kDefaultSiteUrl = "https://www.pellora.example/";

// Opens web pages in the user's own browser, outside the app.
class Browser {
 public:
  virtual ~Browser() = default;
  // The maker's website, always ending with '/'.
  virtual std::string siteUrl() const = 0;
  // Returns at once; a page that cannot be opened is logged, never reported to the user.
  virtual void open(std::string_view url) = 0;
};

// `url` with a '/' added when it lacks one at the end (and the default when empty).
std::string normalizedSiteUrl(std::string_view url);
// Only web addresses go to the browser, never a local file or a command.
bool isWebUrl(std::string_view url);

}  // namespace platform
