/*
 * Builds one list of tints on first use, unchanged afterwards, and judges tints against it. A tint
 * is looked up by exact equality, or packed into a 24-bit colour and tinted anew to see if it
 * comes out the same. The doll check accepts a slot's tint when either test succeeds and reports
 * the first slot that fails both.
 */
#include "record/reachable_tints.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "doll/doll.h"
#include "zelwick/utils/qel_colorpicker.h"

namespace app {
namespace {

const std::vector<engine::ColorTransform>& table() {
  static const std::vector<engine::ColorTransform> tints = [] {
    using zelwick::utils::QelColorpicker;
    // Making a picker writes the built-in schemes afresh.
    QelColorpicker writesSchemes(1);
    // These names, not the scheme container, set the order, so inserting or moving one shifts the
    // places of later tints, which doll codes store.
    std::vector<std::string> names;
    for (int k = 1; k <= 14; ++k) names.push_back("Color" + std::to_string(k));
    names.push_back("AllColors");
    std::vector<engine::ColorTransform> v{engine::ColorTransform{}, doll::kEyebrowDefaultTint};
    const auto& schemes = QelColorpicker::colorSchemes();
    for (const std::string& name : names) {
      auto it = schemes.find(name);
      if (it == schemes.end()) continue;
      for (zelwick::utils::ColorValue c : it->second) {
        const engine::ColorTransform t = zelwick::utils::Common::GetColorTransform(c);
        // A repeated tint keeps its first place.
        if (std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
      }
    }
    return v;
  }();
  return tints;
}

}  // namespace

std::span<const engine::ColorTransform> reachableTints() { return table(); }

int reachableTintIndex(const engine::ColorTransform& tint) {
  const auto& t = table();
  auto it = std::find(t.begin(), t.end(), tint);
  return it == t.end() ? -1 : static_cast<int>(it - t.begin());
}

std::optional<std::uint32_t> swatchColorOf(const engine::ColorTransform& tint) {
  auto channel = [](double m) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(m, 0.0, 1.0) * 255));
  };
  const std::uint32_t c = channel(tint.redMultiplier) << 16 | channel(tint.greenMultiplier) << 8 |
                          channel(tint.blueMultiplier);
  // Clamping and rounding lose detail, hence the exact comparison: red multipliers 0.2 and 0.201
  // both pack as 51, and at most one can match.
  if (zelwick::utils::Common::GetColorTransform(c) == tint) return c;
  return std::nullopt;
}

std::string unreachableTintFault(const doll::DollSnapshot& snap) {
  const auto names = doll::snapshotSlots();
  for (std::size_t i = 0; i < snap.slots.size() && i < names.size(); ++i)
    if (reachableTintIndex(snap.slots[i].tint) < 0 && !swatchColorOf(snap.slots[i].tint))
      return std::string(names[i]) + ": the tint is not one a swatch of any colour gives";
  return {};
}

}  // namespace app
