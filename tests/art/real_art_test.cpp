// The shipped art against what the app looks up in it. The lists here come from how the app
// works (its screens, slots, pages and buttons), not from the art generator, so art that drifts
// from the app fails here with the node's name instead of misbehaving at run time.

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "art/load_error.h"
#include "art/opacity_report.h"
#include "engine/picture.h"
#include "slot_table.h"

namespace {

using engine::NodeDef;

// Both ends are included and the number goes in unpadded before the suffix: family("Color", 1, 14,
// "container") gives Color1container up to Color14container. A `from` above `to` gives an empty
// list.
std::vector<std::string> family(const std::string& prefix, int from, int to,
                                const std::string& suffix = "") {
  std::vector<std::string> names;
  for (int k = from; k <= to; ++k) names.push_back(prefix + std::to_string(k) + suffix);
  return names;
}

// `more` must not be `to` itself, since a vector's insert may not take iterators into the vector
// it grows.
void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// The direct child of `parent` that is `name` or holds it, or null.
const NodeDef* childToward(const NodeDef& parent, const std::string& name) {
  // Children are tried in order, so the first match wins. The result points into parent.children
  // and is good only as long as that list is.
  for (const auto& c : parent.children)
    if (c.find(name)) return &c;
  return nullptr;
}

// The pages of its parent (1..pages) that a child is on, as text for messages.
std::string pagesOf(const NodeDef& child, int pages) {
  // The list is ascending and comma-separated: a child on pages 2 and 3 of 3 gives "2,3". A child
  // on no page gives "none" rather than an empty string, so a failure message still has something
  // to show.
  std::string s;
  for (int p = 1; p <= pages; ++p)
    if (child.onPage(p)) s += (s.empty() ? "" : ",") + std::to_string(p);
  return s.empty() ? "none" : s;
}

// The library is loaded once for the whole suite and shared through static members, so tests must
// leave it as they found it. The one thing they may change is which pictures are already parsed,
// and no test here depends on that.
class ShippedArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A load error is kept as text instead of being thrown out of the suite setup. lib_ then stays
    // null, and SetUp reports the reason for each test that runs.
    try {
      lib_ = art::ArtLibrary::load(DOLL_ART_DIR "/dollmaker.svg");
    } catch (const std::exception& e) {
      loadError_ = e.what();
    }
  }
  static void TearDownTestSuite() { lib_.reset(); }
  // A fatal failure in SetUp keeps gtest from running the test body, which is why the tests use
  // lib_ without checking it.
  void SetUp() override {
    ASSERT_NE(lib_, nullptr) << "the shipped art does not load: " << loadError_;
  }

  // Checks that `name` sits under `parent` and that the child of `parent` on the way to it is
  // on exactly the pages in `pages` (of 1..parent's page count). Content on a page is created
  // when the page shows and dropped when it leaves, so being on extra pages matters too.
  static void expectOnPages(const std::string& parentName, const std::string& name,
                            const std::vector<int>& pages) {
    // ASSERT_NE returns from this helper, not from the test that called it, so a caller looping
    // over a table goes on with its next row.
    const NodeDef* parent = lib_->find(parentName);
    ASSERT_NE(parent, nullptr) << "missing node '" << parentName << "'";
    const NodeDef* step = childToward(*parent, name);
    // Lands here when the name is missing altogether as well as when it sits under another parent.
    // The return is needed because `step` is dereferenced below.
    if (!step) {
      ADD_FAILURE() << "'" << name << "' is not inside '" << parentName << "'";
      return;
    }
    // Built in the same format as pagesOf, because the two are compared as text. `pages` must
    // therefore be ascending, and an empty list can never match, since pagesOf says "none" for it.
    std::string want;
    for (int p : pages) want += (want.empty() ? "" : ",") + std::to_string(p);
    // The pages tested are those of the direct child, not of the named node, which may lie deeper.
    // For a node on each page this also pins the parent's page count: wanting "1,2,3" fails
    // against a parent that has grown to four pages and gives "1,2,3,4".
    EXPECT_EQ(pagesOf(*step, parent->pageCount), want)
        << "'" << name << "' (through '" << step->name << "') is on the wrong pages of '"
        << parentName << "' (" << parent->pageCount << " pages)";
  }

  // Pages count from 1, so allPages(3) is {1, 2, 3}, in the ascending order expectOnPages needs.
  static std::vector<int> allPages(int n) {
    std::vector<int> v;
    for (int p = 1; p <= n; ++p) v.push_back(p);
    return v;
  }

  // Null before the suite starts, after it ends and when the load failed; in the last case
  // loadError_ holds the reason.
  static std::unique_ptr<art::ArtLibrary> lib_;
  static std::string loadError_;
};
std::unique_ptr<art::ArtLibrary> ShippedArt::lib_;
std::string ShippedArt::loadError_;

// Pictures are parsed when first asked for, so a library that loads may still hold one that cannot
// be drawn. This forces them all. The first bad picture ends the run with an exception, so several
// bad ones show up one at a time.
TEST_F(ShippedArt, EveryPictureParses) {
  try {
    lib_->parseAllPictures();
  } catch (const art::LoadError& e) {
    ADD_FAILURE() << "a picture of the shipped art does not parse: " << e.what();
  }
}

// A node the code looks up: where it must sit (any depth under `within`), whether it takes
// clicks and how many pages it needs at least.
struct Need {
  std::string name;
  std::string within;  // empty: anywhere
  // False means the flag is not checked, not that the node must not be a button.
  bool button = false;
  // A lower limit. Exact page placement is checked by the tests that go through expectOnPages and
  // pagesOf.
  int minPages = 1;
};

// The order of the rows does not matter, as each is looked up by name on its own. The containers
// named in `within` have rows of their own too, so a missing container is reported by name and not
// just through the nodes that should be in it.
std::vector<Need> neededNodes() {
  std::vector<Need> needs;
  // Names in one call share the container, the button flag and the page minimum; nodes that differ
  // in one of these need a call of their own.
  auto add = [&](const std::vector<std::string>& names, const std::string& within, bool button,
                 int minPages = 1) {
    for (const auto& n : names) needs.push_back({n, within, button, minPages});
  };

  // Screens.
  add({"AppRoot"}, "", false, 2);
  add({"Firstassets", "GDPR_Backdrop", "GDPR_Menu", "Character", "Background", "Banneradspace",
       "Settingboxes"},
      "AppRoot", false);
  add({"Firstbutton", "Linkbutton2", "privacyPolicyInGame_Btn"}, "Firstassets", true);
  add({"optIn_Btn", "optOut_Btn", "privacyPolicy_Btn"}, "GDPR_Menu", true);

  // Category tabs and the item page host.
  add({"Panels1"}, "AppRoot", false);
  add(family("Panelsbutton", 1, 6), "Panels1", true);
  add({"Panels1landscape"}, "AppRoot", false);
  add(family("Panelsbuttonlandscape", 1, 6), "Panels1landscape", true);
  // Six pages: the four flippers take pages 1, 2, 3 and 5, BonusItemPage takes 4 and
  // GotocolorsGuard 6. CategoryPagesAndFlippersShowTheRightContent checks that placement, so a
  // change here needs one there.
  add({"Panels2"}, "AppRoot", false, 6);
  add({"Gotocolors"}, "Panels2", true);
  // A flipper needs one page for each item page placed in it, here FacePage, EyesPage and
  // BodyPage.
  add({"Category1Flipper"}, "Panels2", false, 3);
  add({"Category2Flipper"}, "Panels2", false, 3);
  add({"Category3Flipper"}, "Panels2", false, 4);
  add({"Category5Flipper"}, "Panels2", false, 2);
  add({"BonusItemPage", "GotocolorsGuard"}, "Panels2", false);
  // The back and next buttons follow from the page count: two for each step between neighbouring
  // pages. Three pages need 2 * (3 - 1) = 4, the four pages of Category3Flipper need 6 and the two
  // of Category5Flipper need 2.
  add(family("Category1button", 1, 4), "Category1Flipper", true);
  add(family("Category2button", 1, 4), "Category2Flipper", true);
  add(family("Category3button", 1, 6), "Category3Flipper", true);
  add(family("Category5button", 1, 2), "Category5Flipper", true);
  add({"FacePage", "EyesPage", "BodyPage"}, "Category1Flipper", false);
  add({"HairFrontPage", "HairBackPage", "HairStrandTailPage"}, "Category2Flipper", false);
  add({"TorsoPage", "BottomwearPage", "CoatPage", "ShoePage"}, "Category3Flipper", false);
  add({"EffectPage", "BackgroundPage"}, "Category5Flipper", false);

  // Item pages and their buttons.
  {
    std::vector<std::string> b = family("Nosebutton", 1, 5);
    // The number of buttons need not equal buttonMax in slots(): there are 11 mouth buttons while
    // the highest variant they select is 10. Change the two tables separately.
    append(b, family("Mouthbutton", 1, 11));
    append(b, family("Extrabutton", 1, 7));
    append(b, family("Cat1random", 1, 3));
    add(b, "FacePage", true);
  }
  {
    std::vector<std::string> b = family("Eyebrowbutton", 1, 10);
    append(b, family("Eyebutton", 1, 10));
    append(b, family("Cat11random", 1, 2));
    add(b, "EyesPage", true);
  }
  {
    std::vector<std::string> b = family("Bodyextrabutton", 1, 5);
    append(b, family("Bodyextra2button", 1, 5));
    append(b, family("Bodyextra3button", 1, 5));
    append(b, family("Bodyextra4button", 1, 7));
    append(b, family("Cat111random", 1, 4));
    add(b, "BodyPage", true);
  }
  {
    std::vector<std::string> b = family("Hairfrontbutton", 1, 9);
    append(b, {"Hairvisibilitybutton1", "Cat2random1"});
    add(b, "HairFrontPage", true);
  }
  {
    std::vector<std::string> b = family("Hairbackbutton", 1, 9);
    // Names that do not follow a numbered run are listed one by one. Swaptailbutton2 belongs to
    // this page, while Swaptailbutton without a number belongs to HairStrandTailPage.
    append(b, {"Hairvisibilitybutton2", "Swaptailbutton2", "Cat2random2"});
    add(b, "HairBackPage", true);
  }
  {
    std::vector<std::string> b = family("Hairstrandbutton", 1, 5);
    append(b, family("Hairtailbutton", 1, 5));
    append(b, {"Hairvisibilitybutton3", "Swaptailbutton", "Cat2random3", "Cat2random4"});
    add(b, "HairStrandTailPage", true);
  }
  {
    std::vector<std::string> b = family("Torsobutton", 1, 9);
    append(b, {"Bottomwearswapbutton1", "Cat3random1"});
    add(b, "TorsoPage", true);
  }
  {
    std::vector<std::string> b = family("Bottomwearbutton", 1, 9);
    append(b, {"Bottomwearswapbutton2", "Swapshoebutton1", "Cat3random2"});
    add(b, "BottomwearPage", true);
  }
  {
    std::vector<std::string> b = family("Coatbutton", 1, 9);
    append(b, {"Swapglovebutton1", "Cat3random3"});
    add(b, "CoatPage", true);
  }
  {
    std::vector<std::string> b = family("Shoebutton", 1, 9);
    append(b, {"Shoeswapbutton2", "Cat3random4"});
    add(b, "ShoePage", true);
  }
  {
    std::vector<std::string> b = family("Bonusitembutton", 1, 5);
    append(b, family("Bonusitem2button", 1, 5));
    append(b, family("Bonusitem3button", 1, 5));
    append(b, {"Swapglovebutton2"});
    append(b, family("Cat4random", 1, 3));
    add(b, "BonusItemPage", true);
  }
  {
    std::vector<std::string> b = family("Effectbutton", 1, 6);
    append(b, {"Cat5random1", "Blankbackgroundbutton"});
    add(b, "EffectPage", true);
  }
  {
    std::vector<std::string> b = family("Backgroundbutton", 1, 3);
    append(b, family("Background2button", 1, 3));
    append(b, family("Background3button", 1, 3));
    // Starts at 2 because Cat5random1 sits on EffectPage; the numbering runs on across the two
    // pages of the category.
    append(b, family("Cat5random", 2, 4));
    add(b, "BackgroundPage", true);
  }

  // Colour panel.
  add({"Panels2color"}, "AppRoot", false, 13);
  // The number stands in the middle of these names, Color1container, but at the end of the
  // buttons' names, Colorbutton1. The containers are looked up as plain nodes and are not required
  // to take clicks.
  add(family("Color", 1, 14, "container"), "Panels2color", false);
  add(family("Colorbutton", 1, 14), "Panels2color", true);
  add({"Gotoitems", "Randomcolor1", "Randomcolor2", "Coloreyebrowbutton", "Coloreyebutton",
       "Colorstrandbutton", "Colortailbutton"},
      "Panels2color", true);
  add(family("Colorextrabody", 1, 4, "button"), "Panels2color", true);
  add(family("Colorbonusitembutton", 1, 3), "Panels2color", true);
  add(family("Colorbackground", 1, 3, "button"), "Panels2color", true);
  add({"Colorselectionmarker", "Hidesecondpalette"}, "Panels2color", false);

  // Tool bars; the check mark hides itself at its 13th frame, so it needs at least 13.
  add({"Panels3"}, "AppRoot", false);
  add({"Clearbutton", "Randomitembutton", "Randomcolorbutton", "zoombutton", "Savepicbutton"},
      "Panels3", true);
  // Looked up as a plain node, unlike Savepicbutton, so its button flag is not checked.
  add({"Savepicbuttonfalse"}, "Panels3", false);
  add({"checkMark"}, "Panels3", false, 13);
  add({"Panels3landscape"}, "AppRoot", false);
  add({"Clearbuttonlandscape", "Randomitembuttonlandscape", "Randomcolorbuttonlandscape",
       "zoombuttonlandscape", "Savepicbuttonlandscape"},
      "Panels3landscape", true);
  add({"Savepicbuttonlandscapefalse"}, "Panels3landscape", false);
  add({"checkMarklandscape"}, "Panels3landscape", false, 13);

  // Dialogs.
  add({"areyousurebox", "dialogBox"}, "Settingboxes", false);
  add({"areyousureboxyes", "areyousureboxno", "dontshowagain"}, "areyousurebox", true);
  add({"okaybtn"}, "dialogBox", true);

  // House ads.
  add({"HouseBanner", "HouseInterstitial"}, "", false);
  add({"HouseInterstitialClose", "HouseInterstitialPlay"}, "HouseInterstitial", true);
  return needs;
}

// Problems are added up instead of stopping at the first one, so a single run lists all the nodes
// that have drifted. A missing node skips its other checks, which would dereference null.
TEST_F(ShippedArt, ProvidesEveryNodeTheAppLooksUp) {
  for (const Need& need : neededNodes()) {
    const NodeDef* d = lib_->find(need.name);
    if (!d) {
      ADD_FAILURE() << "missing node '" << need.name << "'";
      continue;
    }
    // Rows without a container, such as AppRoot and the house ads, skip this check.
    if (!need.within.empty()) {
      const NodeDef* outer = lib_->find(need.within);
      // A node's find also matches the node itself, so `outer != d` is needed to keep a node from
      // counting as being inside itself. Searching from `outer` accepts a node at any depth below
      // it.
      EXPECT_TRUE(outer && outer != d && outer->find(need.name))
          << "'" << need.name << "' is not inside '" << need.within << "'";
    }
    if (need.button) {
      EXPECT_TRUE(d->button) << "'" << need.name << "' is not a button";
    }
    EXPECT_GE(d->pageCount, need.minPages) << "'" << need.name << "' has too few pages";
  }
}

// A slot: the highest variant its buttons select, and the N of its random pick on the item
// page and in the whole-doll action (0: none). A pick with N asks for 0..N-1.
struct Slot {
  std::string name;
  std::string container;
  // The highest variant number, not the number of buttons: Hairbackbutton runs to 9 while this is
  // 10 for the Hairback slots.
  int buttonMax;
  // An N, not a highest variant: 12 asks for 0 to 11, so the slot needs 11 variants.
  int pageN;
  int dollN;
};

std::vector<Slot> slots() {
  std::vector<Slot> s;
  for (const slottable::Group& g : slottable::groups())
    for (const std::string& n : g.slots)
      s.push_back({n, g.container, g.buttonMax, g.pageN, g.dollN});
  return s;
}

TEST_F(ShippedArt, EverySlotHasAVariantForEveryNumberAskedOfIt) {
  std::vector<Slot> all = slots();
  // 46 slots in Character, 6 in Background: guards the table itself against a dropped row.
  ASSERT_EQ(std::count_if(all.begin(), all.end(),
                          [](const Slot& s) { return s.container == "Character"; }),
            46);
  // A fatal check, because a dropped row would otherwise make the loop below pass without looking
  // at that slot. Adding or removing a slot means changing these counts as well.
  ASSERT_EQ(all.size(), 52u);
  for (const Slot& s : all) {
    // The largest number asked for by any route. Bottomwear1 gives max(9, 12 - 1, 10 - 1, 1) = 11,
    // set by the item page; Hairback1 gives max(10, 9, 10, 1) = 10. An N of 0 turns into -1 and
    // drops out.
    const int need = std::max({s.buttonMax, s.pageN - 1, s.dollN - 1, 1});
    const NodeDef* d = lib_->find(s.name);
    if (!d) {
      ADD_FAILURE() << "missing slot '" << s.name << "'";
      continue;
    }
    EXPECT_GE(d->pageCount, need) << "slot '" << s.name << "' has " << d->pageCount
                                  << " variants; buttons and random picks ask for up to " << need;
  }
}

// Uses child(), which looks at direct children, where find() would accept a slot nested in another
// group. Exchanging places among the children of Character works only if slot and marker are both
// in that one list.
TEST_F(ShippedArt, SlotsAndStackingMarkersAreChildrenOfTheirContainers) {
  const NodeDef* character = lib_->find("Character");
  const NodeDef* background = lib_->find("Background");
  ASSERT_NE(character, nullptr) << "missing node 'Character'";
  ASSERT_NE(background, nullptr) << "missing node 'Background'";
  for (const Slot& s : slots()) {
    // A container name other than "Character" is taken as Background, so a new container in
    // slots() needs a case here.
    const NodeDef* container = s.container == "Character" ? character : background;
    EXPECT_NE(container->child(s.name), nullptr)
        << "slot '" << s.name << "' is not a direct child of '" << s.container << "'";
  }
  // Swaps exchange a slot with its marker among the children of Character.
  for (const char* marker : {"Hairtail11", "Hairtail22", "Bottomwear11", "Bottomwear22", "Shoe11",
                             "Shoe22", "Bonusitem33", "Bonusitem44"})
    EXPECT_NE(character->child(marker), nullptr)
        << "stacking marker '" << marker << "' is not a direct child of 'Character'";
}

// root() looks among the top-level nodes and child() among the direct children, so a screen node
// that has slipped into another group fails even though find() would still reach it.
TEST_F(ShippedArt, EachScreenHoldsItsNodes) {
  const NodeDef* app = lib_->root("AppRoot");
  ASSERT_NE(app, nullptr) << "missing top-level node 'AppRoot'";
  struct OnScreen {
    const char* name;
    int page;
  };
  const OnScreen nodes[] = {
      {"Firstassets", 1},   {"GDPR_Backdrop", 1}, {"GDPR_Menu", 1},        {"Character", 2},
      {"Background", 2},    {"Panels1", 2},       {"Panels1landscape", 2}, {"Panels2", 2},
      {"Panels2color", 2},  {"Panels3", 2},       {"Panels3landscape", 2}, {"Settingboxes", 2},
      {"Banneradspace", 2},
  };
  // The page text must match in full: a node for page 2 that is also on page 1 gives "1,2" and
  // fails against "2".
  for (const auto& n : nodes) {
    const NodeDef* d = app->child(n.name);
    if (!d) {
      ADD_FAILURE() << "'" << n.name << "' is not a direct child of 'AppRoot'";
      continue;
    }
    // Each screen's nodes exist only while that screen shows.
    EXPECT_EQ(pagesOf(*d, app->pageCount), std::to_string(n.page))
        << "'" << n.name << "' is on the wrong pages of 'AppRoot'";
  }
}

// The rows go from the outer container inwards: the pages of Panels2, then the item pages in each
// flipper, then the flipper buttons. A middle page carries two of those buttons and an end page
// one, so the four of Category1Flipper fall on pages 1, 2, 2 and 3.
TEST_F(ShippedArt, CategoryPagesAndFlippersShowTheRightContent) {
  struct Placed {
    const char* parent;
    const char* name;
    // Must be ascending, as expectOnPages compares it as text.
    std::vector<int> pages;
  };
  const std::vector<Placed> placed = {
      {"Panels2", "Gotocolors", allPages(6)},
      {"Panels2", "Category1Flipper", {1}},
      {"Panels2", "Category2Flipper", {2}},
      {"Panels2", "Category3Flipper", {3}},
      {"Panels2", "BonusItemPage", {4}},
      {"Panels2", "Category5Flipper", {5}},
      {"Panels2", "GotocolorsGuard", {6}},
      {"Category1Flipper", "FacePage", {1}},
      {"Category1Flipper", "EyesPage", {2}},
      {"Category1Flipper", "BodyPage", {3}},
      {"Category2Flipper", "HairFrontPage", {1}},
      {"Category2Flipper", "HairBackPage", {2}},
      {"Category2Flipper", "HairStrandTailPage", {3}},
      {"Category3Flipper", "TorsoPage", {1}},
      {"Category3Flipper", "BottomwearPage", {2}},
      {"Category3Flipper", "CoatPage", {3}},
      {"Category3Flipper", "ShoePage", {4}},
      {"Category5Flipper", "EffectPage", {1}},
      {"Category5Flipper", "BackgroundPage", {2}},
      // Back and next buttons are hooked by the sub-page they act on; elsewhere they would be dead.
      {"Category1Flipper", "Category1button1", {1}},
      {"Category1Flipper", "Category1button2", {2}},
      {"Category1Flipper", "Category1button3", {2}},
      {"Category1Flipper", "Category1button4", {3}},
      {"Category2Flipper", "Category2button1", {1}},
      {"Category2Flipper", "Category2button2", {2}},
      {"Category2Flipper", "Category2button3", {2}},
      {"Category2Flipper", "Category2button4", {3}},
      {"Category3Flipper", "Category3button1", {1}},
      {"Category3Flipper", "Category3button2", {2}},
      {"Category3Flipper", "Category3button3", {2}},
      {"Category3Flipper", "Category3button4", {3}},
      {"Category3Flipper", "Category3button5", {3}},
      {"Category3Flipper", "Category3button6", {4}},
      {"Category5Flipper", "Category5button1", {1}},
      {"Category5Flipper", "Category5button2", {2}},
  };
  for (const auto& p : placed) expectOnPages(p.parent, p.name, p.pages);
}

TEST_F(ShippedArt, ColourPanelNodesAreOnTheirPages) {
  // Hooked once and holding the pickers for the panel's life: they must survive page changes.
  std::vector<std::string> everyPage = family("Colorbutton", 1, 14);
  append(everyPage, family("Color", 1, 14, "container"));
  append(everyPage, {"Gotoitems", "Randomcolor1", "Randomcolor2", "Colorselectionmarker",
                     "Hidesecondpalette"});
  // The 13 is written out instead of read from the art, so a panel that gains a page fails here
  // until this test and the minimum in neededNodes() are changed together.
  for (const auto& name : everyPage) expectOnPages("Panels2color", name, allPages(13));

  struct Target {
    const char* name;
    int page;
  };
  const Target targets[] = {
      {"Coloreyebrowbutton", 2},      {"Coloreyebutton", 2},
      {"Colorextrabody1button", 3},   {"Colorextrabody2button", 3},
      {"Colorextrabody3button", 3},   {"Colorextrabody4button", 3},
      {"Colorstrandbutton", 6},       {"Colortailbutton", 6},
      {"Colorbonusitembutton1", 11},  {"Colorbonusitembutton2", 11},
      {"Colorbonusitembutton3", 11},  {"Colorbackground1button", 13},
      {"Colorbackground2button", 13}, {"Colorbackground3button", 13},
  };
  // The braces make a list of one page, so a button that also shows on a neighbouring page fails:
  // "11,12" is not "11".
  for (const auto& t : targets) expectOnPages("Panels2color", t.name, {t.page});
}

// The ads must be roots of their own and must not also be found below AppRoot.
TEST_F(ShippedArt, HouseAdsAreTopLevel) {
  for (const char* name : {"HouseBanner", "HouseInterstitial"}) {
    EXPECT_NE(lib_->root(name), nullptr) << "'" << name << "' is not a top-level node";
    const NodeDef* app = lib_->root("AppRoot");
    // The null check turns a missing AppRoot into a failed expectation instead of a crash.
    EXPECT_TRUE(app && !app->find(name)) << "'" << name << "' is inside 'AppRoot'";
  }
  const NodeDef* interstitial = lib_->root("HouseInterstitial");
  // A missing interstitial leads to a null `close`, so the one assertion below covers both cases
  // before `close` is used.
  const NodeDef* close = interstitial ? interstitial->find("HouseInterstitialClose") : nullptr;
  ASSERT_NE(close, nullptr) << "'HouseInterstitialClose' is not inside 'HouseInterstitial'";
  EXPECT_TRUE(close->button) << "'HouseInterstitialClose' is not a button";
}

// What makes the art slow to load or machine-dependent: a filter, an element-level opacity
// (librsvg draws each one on a surface of its own) and text, which needs installed fonts.
TEST(ShippedArtFile, HasNoFiltersOpacityGroupsOrText) {
  std::ifstream in(DOLL_ART_DIR "/dollmaker.svg");
  ASSERT_TRUE(in) << "cannot read the shipped art";
  std::stringstream text;
  text << in.rdbuf();
  const std::string svg = text.str();
  // The character required before `opacity` keeps fill-opacity and stroke-opacity allowed, since
  // there a hyphen precedes it. The \b after `<text` stops the pattern from matching a longer tag
  // name such as textPath. \s also matches a line break, so attributes on lines of their own are
  // seen.
  const std::pair<const char*, const char*> banned[] = {
      {R"(<filter\b)", "a filter"},
      {R"(\sfilter=)", "a filter reference"},
      {R"(\sopacity=)", "an element-level opacity"},
      {R"([;"'\s]opacity\s*:)", "an opacity in a style"},
      {R"(<text\b)", "text"},
  };
  for (const auto& [pattern, what] : banned) {
    std::smatch m;
    // Reports the first match of each pattern, so after removing one the test may name the next.
    if (std::regex_search(svg, m, std::regex(pattern))) {
      auto line = std::count(svg.begin(), svg.begin() + m.position(0), '\n') + 1;
      ADD_FAILURE() << "dollmaker.svg:" << line << ": " << what;
    }
  }
}

// A stroke-only path that encloses no area makes librsvg measure its picture as reaching the
// frame's origin: the raster of a shoe then covers the doll from the head down.
TEST_F(ShippedArt, DollPartsAreMeasuredByTheirOwnInk) {
  const NodeDef* character = lib_->find("Character");
  ASSERT_NE(character, nullptr);
  for (const auto& slot : character->children) {
    for (const auto& variant : slot.children) {
      // Looks at the slots' direct children. Those without a picture of their own, such as groups,
      // have nothing to measure.
      if (!variant.picture) continue;
      engine::Rect b = variant.picture->bounds();
      // A blank variant has no ink, so its position says nothing.
      if (b.empty()) continue;
      // Both coordinates must be near the origin for a failure. A part that touches just the left
      // edge, say at 0,40, passes; one measured from 0,0 does not.
      EXPECT_FALSE(b.x < 1 && b.y < 1)
          << "'" << variant.name << "' is measured from the origin: " << b.x << "," << b.y << " "
          << b.w << "x" << b.h;
    }
  }
}

}  // namespace

// The loader's own lint agrees: no single shape draws through an opacity group.
TEST(ShippedArtFile, KeepsTheOpacityRuleByTheLoadersReport) {
  const auto offenders =
      art::shapeOpacityReport(std::filesystem::path(DOLL_ART_DIR "/dollmaker.svg"));
  // front() on an empty list would be undefined, but gtest evaluates the streamed message only
  // when the expectation fails, and then the list has at least one entry.
  EXPECT_TRUE(offenders.empty()) << offenders.size() << " shapes, the first at "
                                 << offenders.front();
}
