#include "app/required_nodes.h"

#include <vector>

#include "doll/slot_groups.h"
#include "items/item_nodes.h"

namespace app {

std::span<const NodeNeed> requiredNodes() {
  static const std::vector<NodeNeed> needs = [] {
    std::vector<NodeNeed> n = {
        {"AppRoot", false, 2},
        {"Firstassets"}, {"Firstbutton", true}, {"Linkbutton2", true},
        {"privacyPolicyInGame_Btn", true}, {"GDPR_Menu"}, {"optIn_Btn", true},
        {"optOut_Btn", true}, {"privacyPolicy_Btn", true},
        {"Character"}, {"Background"}, {"Banneradspace"}, {"Panels1"}, {"Panels1landscape"},
        {"Panels2"}, {"Panels2color"}, {"Panels3"}, {"Panels3landscape"}, {"Settingboxes"},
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
    for (const auto& g : doll::slotGroups())
      for (auto m : g.members) n.push_back({m});
    for (const auto& p : doll::stackingPairs()) n.push_back({p.marker});
    for (const auto& i : items::itemNodes()) n.push_back({i.name, i.button, i.minPages});
    return n;
  }();
  return needs;
}

}  // namespace app
