#include "app/required_nodes.h"

#include <string>
#include <vector>

#include "color/target_codes.h"
#include "doll/slot_groups.h"
#include "items/item_nodes.h"

namespace app {

std::span<const engine::NodeRequirement> requiredNodes() {
  static const std::vector<engine::NodeRequirement> needs = [] {
    std::vector<engine::NodeRequirement> n = {
        {"AppRoot", false, 2},
        {"Firstassets"}, {"Firstbutton", true}, {"Linkbutton2", true},
        {"privacyPolicyInGame_Btn", true}, {"GDPR_Menu"}, {"GDPR_Backdrop"}, {"optIn_Btn", true},
        {"optOut_Btn", true}, {"privacyPolicy_Btn", true},
        {"Character"}, {"Background"}, {"Banneradspace"}, {"Panels1"}, {"Panels1landscape"},
        {"Panels2"}, {"Panels2color", false, 13}, {"Panels3"}, {"Panels3landscape"}, {"Settingboxes"},
        {"areyousurebox"}, {"areyousureboxyes", true}, {"areyousureboxno", true},
        {"dontshowagain", true}, {"dialogBox"}, {"okaybtn", true},
        {"Clearbutton", true}, {"Randomitembutton", true}, {"Randomcolorbutton", true},
        {"zoombutton", true}, {"Savepicbutton", true}, {"Savepicbuttonfalse"},
        {"checkMark", false, 13},
        {"Clearbuttonlandscape", true}, {"Randomitembuttonlandscape", true},
        {"Randomcolorbuttonlandscape", true}, {"zoombuttonlandscape", true},
        {"Savepicbuttonlandscape", true}, {"Savepicbuttonlandscapefalse"},
        {"checkMarklandscape", false, 13},
        {"Gotocolors", true}, {"Gotoitems", true},
    };
    // The colour panel's containers and tabs, one per family, and its buttons.
    static const std::vector<std::string> family = [] {
      std::vector<std::string> f;
      for (int k = 1; k <= 14; ++k) {
        f.push_back("Color" + std::to_string(k) + "container");
        f.push_back("Colorbutton" + std::to_string(k));
      }
      return f;
    }();
    for (std::size_t i = 0; i < family.size(); ++i) n.push_back({family[i], i % 2 == 1});
    n.insert(n.end(), {{"Randomcolor1", true}, {"Randomcolor2", true}, {"Colorselectionmarker"},
                       {"Hidesecondpalette"}});
    for (const auto& b : color::targetButtons()) n.push_back({std::string(b.name), true});
    for (const auto& g : doll::slotGroups())
      for (auto m : g.members) n.push_back({std::string(m)});
    for (const auto& p : doll::stackingPairs()) n.push_back({std::string(p.marker)});
    n.insert(n.end(), items::itemNodes().begin(), items::itemNodes().end());
    return n;
  }();
  return needs;
}

}  // namespace app
