// Field access by name, for the script runner's `get`.
#include <cmath>
#include <sstream>

#include "app/app_root.h"

namespace app {
namespace {

std::string json(bool b) { return b ? "true" : "false"; }

// Whole values print without a fraction, and the 1e15 bound keeps the cast to long long in range.
// Other values get 17 significant digits, enough to read back as the same double: 0.5 stays 0.5,
// while 0.2 prints as 0.20000000000000001.
std::string json(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
    return std::to_string(static_cast<long long>(v));
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

// A set value goes through the double overload whatever T is, so an optional int of 2 prints 2 and
// an optional bool would print 1 or 0.
template <class T>
std::string json(const std::optional<T>& v) {
  return v ? json(static_cast<double>(*v)) : "null";
}

std::string json(const std::unique_ptr<engine::Timer>& t) {
  if (!t) return "null";
  return std::string("{\"intervalMs\":") + std::to_string(t->intervalMs()) +
         ",\"running\":" + json(t->running()) + "}";
}

}  // namespace

// An unknown name gives nullopt, while a known field that is unset gives the text null, so the
// caller can tell them apart.
std::optional<std::string> AppRoot::fieldJson(std::string_view name) const {
  if (name == "startAds") return json(startAds);
  if (name == "isBannerShown") return json(isBannerShown);
  if (name == "GDPRRequired") return json(GDPRRequired);
  if (name == "cdDecBanner") return json(cdDecBanner);
  if (name == "tsBanner") return json(tsBanner);
  if (name == "cdsBanner") return json(cdsBanner);
  if (name == "cdDec") return json(cdDec);
  if (name == "ts") return json(ts);
  if (name == "cds") return json(cds);
  if (name == "zoomstate") return json(zoomstate);
  if (name == "areyousure") return json(areyousure);
  if (name == "shownomore1") return json(shownomore1);
  if (name == "shownomore2") return json(shownomore2);
  if (name == "shownomore3") return json(shownomore3);
  if (name == "BannerAdTimer") return json(BannerAdTimer);
  if (name == "adTimer") return json(adTimer);
  if (name == "Resizetimer") return json(Resizetimer);
  if (name == "saveDataObject") return saveDataObject ? "\"PelloraGDPR\"" : "null";
  // The colour panel's target code: unset until the panel's pages choose one.
  if (name == "colorselection") return "null";
  // Reads the stored number raw, without the 0 or 1 check in ConsentAndAds::consentPicked: a
  // stored 5 shows as 5.
  if (name == "consentPicked") {
    auto v = saveDataObject ? saveDataObject->getNumber("consentPicked") : std::nullopt;
    return json(v);
  }
  return std::nullopt;
}

}  // namespace app
