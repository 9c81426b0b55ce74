/*
 * Builds the list of needed nodes by joining fixed names, numbered families and names taken from
 * the doll and item tables. The list is made on the first call and kept for the rest of the run,
 * so a caller may hold on to the returned span.
 */
#include "app/required_nodes.h"

#include <string>
#include <vector>

#include "doll/slot_groups.h"
#include "items/item_nodes.h"

namespace app {

std::span<const engine::NodeRequirement> requiredNodes() {
  // A local static is set up once even if several threads call together, and being const it cannot
  // later grow and leave earlier spans dangling.
  static const std::vector<engine::NodeRequirement> needs = [] {
    std::vector<engine::NodeRequirement> n = {
        {"AppRoot", false, 2},
        {"Firstassets"},
        {"GDPR_Menu"},
        {"GDPR_Backdrop"},
        {"Character"},
        {"Background"},
        {"Banneradspace"},
        {"Panels1"},
        {"Panels1landscape"},
        {"Panels2"},
        {"Panels2color", false, 13},
        {"Panels3"},
        {"Panels3landscape"},
        {"Settingboxes"},
        {"areyousurebox"},
        {"dialogBox"},
        {"exportBox"},
        {"exportBackdropOn"},
        {"Savepicbuttonfalse"},
        {"checkMark", false, 13},
        {"Savepicbuttonlandscapefalse"},
        {"checkMarklandscape", false, 13},
        {"Colorselectionmarker"},
        {"Hidesecondpalette"},
        // The any-colour box's pictures that show its colour.
        {"customColorBox"},
        {"customColorPreview"},
        {"customColorFieldShade"},
        {"customColorFieldMark"},
        {"customColorValueTrack"},
        {"customColorValueMark"},
    };
    // Gives customColorRecent1Swatch to customColorRecent8Swatch. The counts in these loops are
    // typed in by hand, so a ninth swatch needs the bound raised.
    for (int k = 1; k <= 8; ++k) n.push_back({"customColorRecent" + std::to_string(k) + "Swatch"});
    // The export box's chosen height.
    for (int k = 1; k <= 4; ++k) n.push_back({"exportSize" + std::to_string(k) + "On"});
    // The colour panel's containers, one per family.
    for (int k = 1; k <= 14; ++k) n.push_back({"Color" + std::to_string(k) + "container"});
    // Read from the slot table itself, so a new group member is required without an edit here.
    for (const auto& g : doll::slotGroups())
      for (auto m : g.members) n.push_back({std::string(m)});
    for (const auto& p : doll::stackingPairs()) n.push_back({std::string(p.marker)});
    n.insert(n.end(), items::itemNodes().begin(), items::itemNodes().end());
    return n;
  }();
  return needs;
}

}  // namespace app
