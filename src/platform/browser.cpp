/*
 * Puts site addresses into a form that pages can be appended to, and tells web addresses from
 * everything else.
 */
#include "platform/browser.h"

#include <cctype>

namespace platform {

std::string normalizedSiteUrl(std::string_view url) {
  std::string s(url.empty() ? kDefaultSiteUrl : url);
  if (s.back() != '/') s.push_back('/');
  return s;
}

bool isWebUrl(std::string_view url) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  if (!startsWithNoCase("https://") && !startsWithNoCase("http://")) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace platform
