// The category navigation and the item pages, tapped through the real hit test of the real
// program in each of the three layouts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "run_app.h"

namespace {

// Ends with a line end so that steps and dumps can be appended directly.
const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";

// `wide` picks which tab bar expandSteps taps. It is set by hand and not worked out from `w` and
// `h`: the 1300x1000 screen below is landscape and still has it false.
struct Screen {
  const char* name;
  int w, h;
  bool wide;
};
const Screen kScreens[] = {{"portrait", 540, 960, false},
                           {"middle", 800, 1000, false},
                           {"wide", 1280, 800, true}};

// Steps, separated by ';': script lines, and `tab K`, which taps tab K of the bar the layout
// shows.
std::string expandSteps(const std::string& steps, const Screen& s) {
  // On the portrait screen, "tab 2; tap Category2button1;" becomes "tap Panelsbutton2" and "tap
  // Category2button1", each on its own line.
  std::string out;
  std::istringstream in(steps);
  // A ';' at the very end yields no extra empty step, so a route that ends in one may stand alone
  // or be followed by more steps.
  for (std::string step; std::getline(in, step, ';');) {
    while (!step.empty() && step.front() == ' ') step.erase(0, 1);
    // Position 4 is just past "tab ", so the tab number is carried over to the button's name.
    if (step.rfind("tab ", 0) == 0)
      step = std::string("tap ") + (s.wide ? "Panelsbuttonlandscape" : "Panelsbutton") + step.substr(4);
    out += step + "\n";
  }
  return out;
}

// Expectations, separated by spaces: `Slot=N` (variant or page shown), `Node:shown`,
// `Node:hidden`, `Node:present`, `Node:absent`, `Button:marked`, `Button:unmarked`.
struct Expectation {
  // `what` is "page" for the `Slot=N` form, otherwise the word after the colon. `page` has a
  // meaning only in the first form.
  std::string node, what;
  int page = 0;
};

std::vector<Expectation> parseExpectations(const std::string& text) {
  std::vector<Expectation> out;
  std::istringstream in(text);
  // Items are split at white space, so an expectation text continued in a second string literal
  // needs a space at the end of the first.
  for (std::string t; in >> t;) {
    // "Eye1=9" becomes node Eye1, what "page", page 9. A value that does not start with a number
    // makes stoi throw, which ends the test as a failure.
    if (auto eq = t.find('='); eq != std::string::npos)
      out.push_back({t.substr(0, eq), "page", std::stoi(t.substr(eq + 1))});
    else if (auto colon = t.find(':'); colon != std::string::npos)
      out.push_back({t.substr(0, colon), t.substr(colon + 1)});
    else
      ADD_FAILURE() << "bad expectation " << t;
  }
  return out;
}

// A tile's mark is a node of its own, so Nosebutton3:marked is read from Nosebutton3Mark. runCase
// uses this name to write the dump and the tests use it to find the line again, so both must go
// through here.
std::string dumpName(const Expectation& e) {
  return e.what == "marked" || e.what == "unmarked" ? e.node + "Mark" : e.node;
}

// The last dump of each node.
std::map<std::string, std::string> dumps(const AppRun& r) {
  std::map<std::string, std::string> m;
  // The prefix {"node":" is 9 characters long, so the name runs from there to the next quote. A
  // later dump of the same node replaces the earlier one.
  for (const auto& l : r.lines)
    if (l.rfind("{\"node\":\"", 0) == 0) m[l.substr(9, l.find('"', 9) - 9)] = l;
  return m;
}

// An empty line reads as neither existing nor visible, so each expected node has to be dumped by
// the script. A failed ASSERT leaves only this function; the caller's loop goes on to the next
// expectation.
void check(const Expectation& e, const std::string& line) {
  const bool exists = line.find("\"exists\":true") != std::string::npos;
  const bool visible = line.find("\"visible\":true") != std::string::npos;
  if (e.what == "page") {
    ASSERT_TRUE(exists) << e.node;
    EXPECT_EQ(jsonField(line, "page"), e.page) << e.node << ": " << line;
  } else if (e.what == "shown" || e.what == "hidden") {
    // "hidden" needs the node to exist, which sets it apart from "absent".
    ASSERT_TRUE(exists) << e.node;
    EXPECT_EQ(visible, e.what == "shown") << line;
  } else if (e.what == "present" || e.what == "absent") {
    // Visibility plays no part here: a node that exists but is hidden still counts as present.
    EXPECT_EQ(exists, e.what == "present") << line;
  } else if (e.what == "marked" || e.what == "unmarked") {
    // A tile that was never marked has no mark node yet.
    EXPECT_EQ(exists && visible, e.what == "marked") << e.node << ": " << line;
  } else {
    ADD_FAILURE() << "bad expectation " << e.node << ":" << e.what;
  }
}

// `steps` is in the form expandSteps reads and `expect` in the form parseExpectations reads.
// `name` becomes part of a test name and of a folder name, so keep to letters, digits and
// underscores.
struct Case {
  const char* name;
  const char* steps;
  const char* expect;
};

// GoogleTest finds these by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

AppRun runCase(const Case& c, const Screen& s, const std::string& tag) {
  std::string script = kToEditor + expandSteps(c.steps, s);
  // The dumps come after all steps, so expectations describe the state at the end, never one in
  // between.
  for (const auto& e : parseExpectations(c.expect)) script += "dump " + dumpName(e) + "\n";
  // `tag` keeps the folders of the two suites that call this apart; case and screen names do the
  // same within a suite.
  auto dir = scratchDir(tag + "-" + c.name + "-" + s.name);
  auto r = runApp(script, "--size " + std::to_string(s.w) + "x" + std::to_string(s.h), dir);
  std::filesystem::remove_all(dir);
  return r;
}

// Each parameter pairs one case with one screen, so the same steps and expectations must hold in
// all three layouts.
class ItemPages : public ::testing::TestWithParam<std::tuple<Case, Screen>> {};

TEST_P(ItemPages, ButtonsDoWhatTheySay) {
  const auto& [c, s] = GetParam();
  AppRun r = runCase(c, s, "items");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto d = dumps(r);
  for (const auto& e : parseExpectations(c.expect)) {
    SCOPED_TRACE(std::string(c.name) + " on " + s.name);
    // operator[] gives an empty line for a name that was not dumped, which check() reads as a node
    // that does not exist.
    check(e, d[dumpName(e)]);
  }
}

// Ways to the item pages from the start of the editor (category 1, sub-page 1).
#define FACE ""
// The routes are macros because neighbouring string literals join at compile time, which constants
// would not do. Each non-empty route ends in ';' so that the step written after it stays separate.
#define EYES "tap Category1button1;"
// Sub-pages are reached one after another: the button that leads on to the body page is tapped on
// the eyes page, so the first tap cannot be left out.
#define BODY "tap Category1button1; tap Category1button3;"
#define HAIRFRONT "tab 2;"
#define HAIRBACK "tab 2; tap Category2button1;"
#define STRANDS "tab 2; tap Category2button1; tap Category2button3;"
#define TORSO "tab 3;"
#define BOTTOMS "tab 3; tap Category3button1;"
#define COATS "tab 3; tap Category3button1; tap Category3button3;"
// Four taps in a fixed order: the tab shows the torso, then button 1 leads to the bottoms, button
// 3 to the coats and button 5 to the shoes.
#define SHOES "tab 3; tap Category3button1; tap Category3button3; tap Category3button5;"
#define BONUS "tab 4;"
#define EFFECT "tab 5;"
#define BACKGROUND "tab 5; tap Category5button1;"

// `random` lines up draws that the following random buttons use in order. The face and eye values
// fit a draw times one more than the number of variants, rounded down, with 0 taken as 1: for ten
// eyes, 0.8 gives 8.8 and so 8, while 0.82 gives 9.02 and so 9. Eyes 9 and 10 hide the eyebrow,
// which still takes new variants but shows no mark until other eyes are chosen. Mouthbutton11
// picks no variant; it switches Mouth2 off and on. Bodyextrabutton1 sets variant 2, and a second
// tap goes back to 1.
const Case kFaceEyesBody[] = {
    {"nose_set", FACE "tap Nosebutton3", "Nose=3 Nosebutton3:marked Nosebutton1:unmarked"},
    {"nose_random_0", FACE "random 0; tap Cat1random1", "Nose=1 Nosebutton1:marked"},
    {"nose_random_1", FACE "random 0.17; tap Cat1random1", "Nose=1"},
    {"nose_random_2", FACE "random 0.34; tap Cat1random1", "Nose=2 Nosebutton2:marked"},
    {"nose_random_5", FACE "random 0.99; tap Cat1random1", "Nose=5 Nosebutton5:marked"},
    {"mouth_group", FACE "tap Mouthbutton4", "Mouth1=4 Mouth2=4 Mouthbutton4:marked"},
    {"mouth_random_both", FACE "random 0.95; tap Cat1random2", "Mouth1=10 Mouth2=10"},
    {"mouth_hide", FACE "tap Mouthbutton11", "Mouth2:hidden Mouth1:shown Mouth2=1"},
    {"mouth_hide_twice", FACE "tap Mouthbutton11; tap Mouthbutton11", "Mouth2:shown Mouthbutton11:unmarked"},
    {"mouth_hidden_keeps_hidden",
     FACE "tap Mouthbutton11; tap Mouthbutton6; random 0.3; tap Cat1random2",
     "Mouth2:hidden Mouth1=3 Mouth2=3 Mouthbutton11:marked Mouthbutton3:marked"},
    {"extra_flip", FACE "tap Extrabutton4", "Extra4=2 Extra3=1 Extrabutton4:marked"},
    {"extra_flip_back", FACE "tap Extrabutton4; tap Extrabutton4", "Extra4=1 Extrabutton4:unmarked"},
    {"extras_random", FACE "random 0.5 0.9 0 0.4 0.7 0.2 0.99; tap Cat1random3",
     "Extra1=1 Extra2=2 Extra3=1 Extra4=1 Extra5=2 Extra6=1 Extra7=2 Extrabutton2:marked "
     "Extrabutton1:unmarked Cat1random3:unmarked"},
    {"eyes_hide_brow", EYES "tap Eyebutton9", "Eye1=9 Eye2=9 Eye3=9 Eyebrow:hidden"},
    {"brow_stays_hidden", EYES "tap Eyebutton9; tap Eyebrowbutton2",
     "Eyebrow=2 Eyebrow:hidden Eyebrowbutton2:unmarked"},
    {"brow_shown_again", EYES "tap Eyebutton9; tap Eyebrowbutton2; tap Eyebutton4",
     "Eyebrow=2 Eyebrow:shown Eye1=4 Eyebutton4:marked Eyebutton9:unmarked"},
    {"eyes_random_0", EYES "tap Eyebutton10; random 0; tap Cat11random2", "Eye1=1 Eye3=1 Eyebrow:shown"},
    {"eyes_random_8", EYES "tap Eyebutton10; random 0.8; tap Cat11random2", "Eye1=8 Eyebrow:shown"},
    {"eyes_random_9", EYES "random 0.82; tap Cat11random2", "Eye1=9 Eye2=9 Eyebrow:hidden"},
    {"eyes_random_10", EYES "random 0.95; tap Cat11random2", "Eye1=10 Eyebrow:hidden"},
    {"brow_random_under_eyes_10", EYES "tap Eyebutton10; random 0.5; tap Cat11random1",
     "Eyebrow=5 Eyebrow:hidden Eyebrowbutton5:unmarked"},
    {"bodyextra1_starts_on_2", BODY "", "Bodyextra1=2 Bodyextrabutton1:marked"},
    {"bodyextra1_toggle", BODY "tap Bodyextrabutton1", "Bodyextra1=1 Bodyextrabutton1:unmarked"},
    {"bodyextra1_toggle_twice", BODY "tap Bodyextrabutton1; tap Bodyextrabutton1", "Bodyextra1=2"},
    {"bodyextra1_other", BODY "tap Bodyextrabutton3", "Bodyextra1=4 Bodyextrabutton3:marked"},
    {"bodyextra2_back_to_1", BODY "tap Bodyextra2button2; tap Bodyextra2button2",
     "Bodyextra2=1 Bodyextra2part2=1 Bodyextra2button2:unmarked"},
    {"bodyextra3_group", BODY "tap Bodyextra3button5", "Bodyextra3=6 Bodyextra3part2=6"},
    {"skin_set", BODY "tap Bodyextra4button6", "Skincolor=6 Skincolor2=6 Bodyextra4button6:marked"},
    {"skin_random", BODY "random 0.99; tap Cat111random4", "Skincolor=7 Skincolor2=7"},
    {"body_randoms", BODY "random 0 0.5 0.99; tap Cat111random1; tap Cat111random2; tap Cat111random3",
     "Bodyextra1=1 Bodyextra2=3 Bodyextra2part2=3 Bodyextra3=6 Bodyextra3part2=6"},
};

// Front tiles set the variant of their own number. Back, strand and tail tiles set their number
// plus one and return to 1 on a second tap: Hairbackbutton3 gives 4, then 1. The visibility
// buttons on the three pages share one state, so hair hidden by button 1 is shown again by button
// 3. Hiding covers all eight slots and takes the marks off the ordinary tiles, but the slots still
// take new variants meanwhile, as hidden_while_changing checks with front 5 and tail 3.
const Case kHair[] = {
    {"front_set", HAIRFRONT "tap Hairfrontbutton5", "Hairfront1=5 Hairfront2=5 Hairfrontbutton5:marked"},
    {"front_random", HAIRFRONT "random 0.95; tap Cat2random1", "Hairfront1=9 Hairfront2=9"},
    {"hide_all", HAIRFRONT "tap Hairvisibilitybutton1",
     "Hairback1:hidden Hairback2:hidden Hairfront1:hidden Hairfront2:hidden Hairtail1:hidden "
     "Hairtail2:hidden Hairstrand1:hidden Hairstrand2:hidden Hairvisibilitybutton1:marked Hairfrontbutton1:unmarked"},
    {"hidden_while_changing",
     HAIRFRONT "tap Hairvisibilitybutton1; tap Hairfrontbutton5; tap Category2button1;"
               "tap Category2button3; random 0.5; tap Cat2random4",
     "Hairfront1=5 Hairtail1=3 Hairtail2=3 Hairfront1:hidden Hairtail1:hidden"},
    {"shown_from_other_page",
     HAIRFRONT "tap Hairvisibilitybutton1; tap Category2button1; tap Category2button3;"
               "tap Hairvisibilitybutton3",
     "Hairback1:shown Hairfront2:shown Hairtail2:shown Hairstrand1:shown Hairvisibilitybutton3:unmarked"},
    {"back_toggle", HAIRBACK "tap Hairbackbutton3", "Hairback1=4 Hairback2=4 Hairbackbutton3:marked"},
    {"back_toggle_off", HAIRBACK "tap Hairbackbutton3; tap Hairbackbutton3",
     "Hairback1=1 Hairback2=1 Hairbackbutton3:unmarked"},
    {"back_switch", HAIRBACK "tap Hairbackbutton6; tap Hairbackbutton3", "Hairback1=4 Hairbackbutton6:unmarked"},
    {"back_random_0", HAIRBACK "random 0.05; tap Cat2random2", "Hairback1=1"},
    {"back_random_9", HAIRBACK "random 0.99; tap Cat2random2", "Hairback1=9 Hairbackbutton8:marked"},
    {"back_hide", HAIRBACK "tap Hairvisibilitybutton2", "Hairback1:hidden Hairstrand2:hidden Hairvisibilitybutton2:marked"},
    // Shown again, the tiles are marked again.
    {"hide_and_show", HAIRFRONT "tap Hairfrontbutton5; tap Hairvisibilitybutton1; tap Hairvisibilitybutton1",
     "Hairfront1:shown Hairfrontbutton5:marked Hairvisibilitybutton1:unmarked"},
    {"strand_toggle", STRANDS "tap Hairstrandbutton2", "Hairstrand1=3 Hairstrand2=3 Hairstrandbutton2:marked"},
    {"tail_toggle", STRANDS "tap Hairtailbutton5", "Hairtail1=6 Hairtail2=6 Hairtailbutton5:marked"},
    {"strand_random", STRANDS "random 0.99; tap Cat2random3", "Hairstrand1=6 Hairstrand2=6"},
};

// Torso and bottoms tiles set the variant of their own number, and a second tap changes nothing.
// Coats, shoes and bonus items are toggles: Coatbutton3 sets 4, and tapped again goes back to 1. A
// random draw can land on a variant that marks no tile, as bottoms 11 does here. Each bonus group
// drives two slots of its own, so Bonusitem2button5 sets Bonusitem3 and Bonusitem4 to 6 and leaves
// the rest alone.
const Case kClothing[] = {
    {"torso_set", TORSO "tap Torsobutton5", "Torso1=5 Torso2=5 Torsobutton5:marked"},
    {"torso_back_to_1", TORSO "tap Torsobutton5; tap Torsobutton1; tap Torsobutton1",
     "Torso1=1 Torso2=1 Torsobutton1:marked Torsobutton5:unmarked"},
    {"torso_random_0", TORSO "tap Torsobutton5; random 0; tap Cat3random1", "Torso1=1 Torso2=1"},
    {"bottoms_set", BOTTOMS "tap Bottomwearbutton9", "Bottomwear1=9 Bottomwear2=9 Bottomwearbutton9:marked"},
    {"bottoms_random_beyond_buttons", BOTTOMS "random 0.99; tap Cat3random2",
     "Bottomwear1=11 Bottomwear2=11 Bottomwearbutton9:unmarked Bottomwearbutton1:unmarked"},
    {"coat_twice", COATS "tap Coatbutton3; tap Coatbutton3", "Coat1=1 Coat2=1 Coat3=1 Coatbutton3:unmarked"},
    {"coat_once", COATS "tap Coatbutton3", "Coat1=4 Coat2=4 Coat3=4 Coatbutton3:marked"},
    {"coat_switch", COATS "tap Coatbutton1; tap Coatbutton3", "Coat1=4 Coat3=4 Coatbutton1:unmarked"},
    {"coat_random", COATS "random 0.9; tap Cat3random3", "Coat1=10 Coat2=10 Coat3=10 Coatbutton9:marked"},
    {"shoe_toggle", SHOES "tap Shoebutton9", "Shoe1=10 Shoe2=10 Shoebutton9:marked"},
    {"shoe_random", SHOES "random 0.5; tap Cat3random4", "Shoe1=6 Shoe2=6 Shoebutton5:marked"},
    {"bonus_groups_apart", BONUS "tap Bonusitem2button5; tap Bonusitembutton1",
     "Bonusitem1=2 Bonusitem2=2 Bonusitem3=6 Bonusitem4=6 Bonusitem5=1 Bonusitem6=1 "
     "Bonusitem2button5:marked Bonusitembutton1:marked Bonusitem3button1:unmarked"},
    {"bonus_toggle_off", BONUS "tap Bonusitem3button2; tap Bonusitem3button2", "Bonusitem5=1 Bonusitem6=1"},
    {"bonus_randoms", BONUS "random 0.99 0.3 0; tap Cat4random1; tap Cat4random2; tap Cat4random3",
     "Bonusitem1=6 Bonusitem2=6 Bonusitem3=2 Bonusitem4=2 Bonusitem5=1 Bonusitem6=1"},
};

// Tile and slot numbers do not line up. Backgroundbutton tiles set Background2, Background2button
// tiles set Background3, both with the tile's own number; Background3button tiles set Background4
// with the number plus one, so button 3 gives 4. Background1 stays at 1 when Backgroundbutton1 is
// tapped. The blank button hides layers 3 and 4 and leaves 1 and 2 shown; the hidden layers still
// take variants, but their tiles stay unmarked until the layers are shown again.
const Case kEffectBackground[] = {
    {"effect_twice", EFFECT "tap Effectbutton2", "Effect=3 Effectbutton2:marked"},
    {"effect_back", EFFECT "tap Effectbutton2; tap Effectbutton2", "Effect=1 Effectbutton2:unmarked"},
    {"effect_random_beyond", EFFECT "random 0.95; tap Cat5random1", "Effect=10 Effectbutton6:unmarked"},
    {"blank_once", EFFECT "tap Blankbackgroundbutton",
     "Background3:hidden Background3part2:hidden Background4:hidden Background2:shown "
     "Background2part2:shown Background1:shown Blankbackgroundbutton:marked"},
    {"blank_twice", EFFECT "tap Blankbackgroundbutton; tap Blankbackgroundbutton",
     "Background3:shown Background3part2:shown Background4:shown Background2:shown"},
    {"blank_keeps_changing",
     EFFECT "tap Blankbackgroundbutton; tap Category5button1; tap Background2button2;"
            "tap Background3button3",
     "Background3=2 Background3part2=2 Background4=4 Background3:hidden Background4:hidden "
     "Background2button2:unmarked Background3button3:unmarked"},
    {"layer2_not_layer1", BACKGROUND "tap Backgroundbutton3; tap Backgroundbutton1",
     "Background2=1 Background2part2=1 Background1=1 Backgroundbutton1:marked"},
    {"layer4_switch", BACKGROUND "tap Background3button1; tap Background3button2",
     "Background4=3 Background3button2:marked Background3button1:unmarked"},
    {"background_randoms", BACKGROUND "random 0.99 0.99 0.99; tap Cat5random2; tap Cat5random3; tap Cat5random4",
     "Background2=3 Background2part2=3 Background3=5 Background3part2=5 Background4=5 "
     "Backgroundbutton3:marked Background2button3:unmarked Background3button3:unmarked"},
};

// Which page shows, which colour page it chose, and which tab is marked.
const Case kNavigation[] = {
    {"face_first", "", "FacePage:present Panels2color=1 Panelsbutton1:marked Panels2=1"},
    {"eyes", EYES "", "EyesPage:present FacePage:absent Panels2color=2"},
    {"body", BODY "", "BodyPage:present Panels2color=3"},
    {"body_back_to_face", BODY "tap Category1button4; tap Category1button2", "FacePage:present Panels2color=1"},
    {"hairfront", HAIRFRONT "", "HairFrontPage:present Panels2color=4 Panelsbutton2:marked Panelsbutton1:unmarked"},
    {"hairback", HAIRBACK "", "HairBackPage:present Panels2color=5"},
    {"strands", STRANDS "", "HairStrandTailPage:present Panels2color=6"},
    {"torso", TORSO "", "TorsoPage:present Panels2color=7 Panelsbuttonlandscape3:marked"},
    {"bottoms", BOTTOMS "", "BottomwearPage:present Panels2color=8"},
    {"coats", COATS "", "CoatPage:present Panels2color=9"},
    {"shoes", SHOES "", "ShoePage:present Panels2color=10"},
    {"shoes_back", SHOES "tap Category3button6", "CoatPage:present Panels2color=9"},
    {"bonus", BONUS "", "BonusItemPage:present Panels2color=11 Panelsbutton4:marked"},
    {"effect", EFFECT "", "EffectPage:present Panels2color=12"},
    {"background", BACKGROUND "", "BackgroundPage:present Panels2color=13"},
    {"background_back", BACKGROUND "tap Category5button2", "EffectPage:present Panels2color=12"},
    // A flipper starts again at sub-page 1 when its category is entered again.
    {"flipper_restarts", BODY "tap Bodyextra4button3; tab 2; tab 1",
     "Category1Flipper=1 FacePage:present Panels2color=1 Nosebutton1:marked Mouthbutton1:marked"},
    // The tab of the page shown keeps the flipper's sub-page.
    {"same_tab_keeps_subpage", EYES "tab 1", "Category1Flipper=2 EyesPage:present Panels2color=2"},
    // Page 6 has no item page: the colour panel keeps its page.
    {"tab6_keeps_color_page", SHOES "tab 6", "Panels2=6 Panels2color=10 Panelsbutton6:marked Panelsbutton3:unmarked"},
};

// Gives names such as nose_set_portrait. The screen has to be part of the name, since each case
// occurs once per screen and GoogleTest wants names to be unique within a suite.
std::string caseName(const ::testing::TestParamInfo<std::tuple<Case, Screen>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Combine runs every case of the table on every screen, so a line added to a table adds three
// tests. The tables are separate suites over the same test body, so each can be filtered by its
// prefix.
INSTANTIATE_TEST_SUITE_P(FaceEyesBody, ItemPages,
                         ::testing::Combine(::testing::ValuesIn(kFaceEyesBody), ::testing::ValuesIn(kScreens)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Hair, ItemPages,
                         ::testing::Combine(::testing::ValuesIn(kHair), ::testing::ValuesIn(kScreens)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(ClothingBonus, ItemPages,
                         ::testing::Combine(::testing::ValuesIn(kClothing), ::testing::ValuesIn(kScreens)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(EffectBackground, ItemPages,
                         ::testing::Combine(::testing::ValuesIn(kEffectBackground), ::testing::ValuesIn(kScreens)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Navigation, ItemPages,
                         ::testing::Combine(::testing::ValuesIn(kNavigation), ::testing::ValuesIn(kScreens)),
                         caseName);

// The item/colour switch depends on the screen's exact shape.
struct SizedCase {
  // Case and screen are tied together here instead of combined, because the outcome expected for
  // the same steps changes with the shape.
  Case c;
  Screen screen;
};
void PrintTo(const SizedCase& c, std::ostream* os) { *os << c.c.name; }

class ColourSwitch : public ::testing::TestWithParam<SizedCase> {};

TEST_P(ColourSwitch, FollowsTabsAndShape) {
  const SizedCase& p = GetParam();
  AppRun r = runCase(p.c, p.screen, "switch");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto d = dumps(r);
  // No layout is named in the trace here, as each case runs on one screen only.
  for (const auto& e : parseExpectations(p.c.expect)) check(e, d[dumpName(e)]);
}

const Screen kPortrait{"portrait", 540, 960, false};
// Wider than tall, yet `wide` is false, so the steps tap the Panelsbutton bar and not the
// landscape one.
const Screen kRatio13{"ratio13", 1300, 1000, false};
const Screen kRatio11{"ratio11", 1100, 1000, false};
const Screen kWide{"wide", 1280, 800, true};
// Exactly 1.16 : 1, which is "not greater", and the next pixel wider.
const Screen kRatio116{"ratio116", 928, 800, false};
// 928 / 800 is exactly 1.16 and tab 6 hides Gotocolors; 929 / 800 is 1.16125 and it stays shown.
// Together the two sizes pin down both the limit and which side the equal case falls on.
const Screen kRatio116Wider{"ratio116wider", 929, 800, false};

// Outside the wide layout, tapping a tab closes an open colour panel, even the tab already shown.
// Tab 6 also hides Gotocolors up to the 1.16 shape, and either tab 1 or a new layout brings it
// back: the resize by one pixel in relayout_on_tab6 does so while page 6 stays. In the wide layout
// the colours stay open on each tab and Gotocolors stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColourSwitch,
    ::testing::Values(
        SizedCase{{"opens", "tap Gotocolors", "Panels2color:shown Panels2color=1 FacePage:present"}, kPortrait},
        SizedCase{{"tab_closes", "tap Gotocolors; tab 2", "Panels2color:hidden Panels2color=4 Gotocolors:shown"},
                  kPortrait},
        SizedCase{{"same_tab_closes", EYES "tap Gotocolors; tab 1",
                   "Panels2color:hidden Category1Flipper=2 Panels2color=2"},
                  kPortrait},
        SizedCase{{"tab6_portrait", "tap Gotocolors; tab 6", "Gotocolors:hidden Panels2color:hidden"}, kPortrait},
        SizedCase{{"tab6_then_tab1", "tab 6; tab 1", "Gotocolors:shown Panels2color:hidden"}, kPortrait},
        SizedCase{{"relayout_on_tab6", "tab 6; resize 541 960", "Gotocolors:shown Panels2=6"}, kPortrait},
        SizedCase{{"tab6_ratio11", "tab 6", "Gotocolors:hidden"}, kRatio11},
        SizedCase{{"tab6_ratio116_exactly", "tab 6", "Gotocolors:hidden"}, kRatio116},
        SizedCase{{"tab6_ratio116_and_a_pixel", "tab 6", "Gotocolors:shown"}, kRatio116Wider},
        SizedCase{{"tab6_ratio13", EYES "tab 6; tap Gotocolors",
                   "Gotocolors:shown Panels2color:shown Panels2color=2 Panels2=6"},
                  kRatio13},
        SizedCase{{"wide_tabs_keep_colours", "tab 2; tab 6; tab 3",
                   "Panels2color:shown Gotocolors:hidden Panels2color=7 TorsoPage:present"},
                  kWide},
        SizedCase{{"wide_tab6", "tab 6", "Panels2color:shown Panels2color=1 Gotocolors:hidden"}, kWide}),
    [](const auto& p) { return std::string(p.param.c.name); });

// The stacking order: `index` of the slots and their markers, before and after.
std::map<std::string, int> indices(const AppRun& r) {
  std::map<std::string, int> m;
  // dumps() keeps one line per node, so this gives the order at the end of a run.
  for (const auto& [name, line] : dumps(r)) m[name] = static_cast<int>(jsonField(line, "index"));
  return m;
}

// `swapped` tells whether slot and marker should have changed places after the steps, or be back
// where they began.
struct SwapCase {
  const char* name;
  const char* steps;
  std::vector<std::pair<std::string, std::string>> pairs;  // slot, marker
  bool swapped;
};
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class StackingSwaps : public ::testing::TestWithParam<SwapCase> {};

// The order before and after comes from two runs of the program, since dumps() would keep only the
// later line if one script dumped the same nodes twice. The expected places are thus measured, not
// written down, and hold if the art is reordered.
TEST_P(StackingSwaps, MoveBothSlotsAndBack) {
  const SwapCase& c = GetParam();
  std::string names;
  for (const auto& [slot, marker] : c.pairs) names += "dump " + slot + "\ndump " + marker + "\n";
  auto dir = scratchDir(std::string("swap-") + c.name);
  AppRun before = runApp(kToEditor + names, "--size 540x960", dir / "before");
  // kPortrait has to agree with the 540x960 given here, as it decides which tab bar the steps tap.
  AppRun after = runApp(kToEditor + expandSteps(c.steps, kPortrait) + names, "--size 540x960", dir / "after");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(before.exitCode, 0) << before.errors;
  ASSERT_EQ(after.exitCode, 0) << after.errors;
  auto b = indices(before), a = indices(after);
  for (const auto& [slot, marker] : c.pairs) {
    // Both ends are checked: a swapped slot must stand where its marker stood and the marker where
    // the slot stood. If only one of them moved, one of these two lines fails.
    EXPECT_EQ(a[slot], c.swapped ? b[marker] : b[slot]) << slot;
    EXPECT_EQ(a[marker], c.swapped ? b[slot] : b[marker]) << marker;
  }
}

// A marker's name repeats the digit of its slot. Both pairs of a list belong to one swap and must
// move together.
const std::vector<std::pair<std::string, std::string>> kTails = {{"Hairtail1", "Hairtail11"}, {"Hairtail2", "Hairtail22"}};
const std::vector<std::pair<std::string, std::string>> kBottoms = {{"Bottomwear1", "Bottomwear11"}, {"Bottomwear2", "Bottomwear22"}};
const std::vector<std::pair<std::string, std::string>> kShoes = {{"Shoe1", "Shoe11"}, {"Shoe2", "Shoe22"}};
// The glove swap moves the slots of the second bonus group.
const std::vector<std::pair<std::string, std::string>> kGloves = {{"Bonusitem3", "Bonusitem33"}, {"Bonusitem4", "Bonusitem44"}};

// Each swap has two buttons on different pages that flip one shared state: a tap on one swaps, and
// a tap on the other afterwards swaps back. The *_both_buttons cases would fail if each button
// kept a state of its own. Their steps walk between the pages, for example from bottoms through
// coats to shoes, because a button can be tapped only while its page is shown.
INSTANTIATE_TEST_SUITE_P(
    Pairs, StackingSwaps,
    ::testing::Values(
        SwapCase{"tails_once", HAIRBACK "tap Swaptailbutton2", kTails, true},
        SwapCase{"tails_both_buttons", HAIRBACK "tap Swaptailbutton2; tap Category2button3; tap Swaptailbutton", kTails, false},
        SwapCase{"bottoms_once", TORSO "tap Bottomwearswapbutton1", kBottoms, true},
        SwapCase{"bottoms_both_buttons", TORSO "tap Bottomwearswapbutton1; tap Category3button1; tap Bottomwearswapbutton2", kBottoms, false},
        SwapCase{"shoes_once", SHOES "tap Shoeswapbutton2", kShoes, true},
        SwapCase{"shoes_both_buttons", BOTTOMS "tap Swapshoebutton1; tap Category3button3; tap Category3button5; tap Shoeswapbutton2", kShoes, false},
        SwapCase{"gloves_once", BONUS "tap Swapglovebutton2", kGloves, true},
        SwapCase{"gloves_both_buttons", COATS "tap Swapglovebutton1; tab 4; tap Swapglovebutton2", kGloves, false},
        SwapCase{"gloves_twice_same", COATS "tap Swapglovebutton1; tap Swapglovebutton1", kGloves, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
