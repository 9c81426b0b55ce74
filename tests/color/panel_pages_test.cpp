// The colour panel's pages on the real app and art: the code each page sets, what each
// palette tints, what each target button sets, the random buttons through the hidden pickers,
// and the open family across page changes. Taps go through the real hit test.
#include <gtest/gtest.h>

#include "live_app.h"
#include "zelwick/utils/qel_colorpicker.h"

namespace {

using livetest::changed;
using livetest::LiveApp;
using zelwick::utils::Common;
using zelwick::utils::QelColorpicker;

std::uint32_t schemeColor(const std::string& name, std::size_t i) {
  return QelColorpicker::colorSchemes().find(name)->second.at(i);
}

using Slots = std::vector<std::string>;

// A target: the page the item page turns to, the target button tapped (if any), and what the
// palettes then tint.
struct Target {
  int page;
  const char* button;
  int code;
  Slots first, second;
};

const Target kTargets[] = {
    {1, nullptr, 2, {"Mouth2"}, {}},
    {2, nullptr, 4, {"Eyebrow"}, {}},
    {2, "Coloreyebutton", 3, {"Eye2"}, {"Eye3"}},
    {2, "Coloreyebrowbutton", 4, {"Eyebrow"}, {}},
    {3, nullptr, 22, {"Bodyextra1"}, {}},
    {3, "Colorextrabody2button", 23, {"Bodyextra2"}, {"Bodyextra2part2"}},
    {3, "Colorextrabody3button", 24, {"Bodyextra3"}, {"Bodyextra3part2"}},
    {3, "Colorextrabody4button", 25, {"Skincolor"}, {"Nose", "Skincolor2"}},
    {3, "Colorextrabody1button", 22, {"Bodyextra1"}, {}},
    {4, nullptr, 5, {"Hairfront1"}, {"Hairfront2"}},
    {5, nullptr, 6, {"Hairback1"}, {"Hairback2"}},
    {6, nullptr, 7, {"Hairstrand1"}, {"Hairstrand2"}},
    {6, "Colortailbutton", 19, {"Hairtail1"}, {"Hairtail2"}},
    {6, "Colorstrandbutton", 7, {"Hairstrand1"}, {"Hairstrand2"}},
    {7, nullptr, 8, {"Torso1"}, {"Torso2"}},
    {8, nullptr, 9, {"Bottomwear1"}, {"Bottomwear2"}},
    {9, nullptr, 10, {"Coat1"}, {"Coat2", "Coat3"}},
    {10, nullptr, 11, {"Shoe1"}, {"Shoe2"}},
    {11, nullptr, 12, {"Bonusitem1"}, {"Bonusitem2"}},
    {11, "Colorbonusitembutton2", 13, {"Bonusitem3"}, {"Bonusitem4"}},
    {11, "Colorbonusitembutton3", 20, {"Bonusitem5"}, {"Bonusitem6"}},
    {11, "Colorbonusitembutton1", 12, {"Bonusitem1"}, {"Bonusitem2"}},
    {12, nullptr, 15, {"Effect"}, {"Background1"}},
    {13, nullptr, 16, {"Background2"}, {}},
    {13, "Colorbackground2button", 17, {"Background3"}, {}},
    {13, "Colorbackground3button", 18, {"Background4"}, {}},
    {13, "Colorbackground1button", 16, {"Background2"}, {}},
};

std::string describe(const Target& t) {
  return "page " + std::to_string(t.page) + (t.button ? std::string(" + ") + t.button : "");
}

// Enters the target's page from another page, so that its set-up runs, then taps its button.
void reach(LiveApp& app, const Target& t) {
  app.page(t.page == 1 ? 2 : 1);
  app.page(t.page);
  if (t.button) app.run(std::string("tap ") + t.button);
}

TEST(ColorPanelPages, EveryTargetTintsItsSlotsThroughBothPalettesAndTheRandomButtons) {
  LiveApp app;
  for (const Target& t : kTargets) {
    SCOPED_TRACE(describe(t));
    reach(app, t);
    ASSERT_EQ(app.code(), t.code);
    EXPECT_EQ(app.node("Hidesecondpalette").visible(), t.second.empty());

    // First palette of family 4, swatch 3, tapped on screen.
    app.run("tap Colorbutton4");
    auto before = app.tints();
    app.run("tap Color4colors[3]");
    EXPECT_EQ(changed(before, app.tints()), t.first);
    for (const auto& s : t.first)
      EXPECT_EQ(app.tint(s), Common::GetColorTransform(schemeColor("Color4", 2)));

    // Second palette, swatch 5: tapped where it is uncovered; covered, its handler does nothing.
    before = app.tints();
    if (t.second.empty())
      app.node("Color4part2colors").childAt(4)->click();
    else
      app.run("tap Color4part2colors[5]");
    EXPECT_EQ(changed(before, app.tints()), t.second);
    for (const auto& s : t.second)
      EXPECT_EQ(app.tint(s), Common::GetColorTransform(schemeColor("Color4", 4)));

    // Random buttons: swatch floor(r * 285) of "AllColors", whatever family is open.
    before = app.tints();
    app.run("random 0.5\ntap Randomcolor1");
    EXPECT_EQ(changed(before, app.tints()), t.first);
    for (const auto& s : t.first)
      EXPECT_EQ(app.tint(s), Common::GetColorTransform(schemeColor("AllColors", 142)));
    before = app.tints();
    app.run(t.second.empty() ? "tap Randomcolor2" : "random 0.25\ntap Randomcolor2");
    EXPECT_EQ(changed(before, app.tints()), t.second);
    for (const auto& s : t.second)
      EXPECT_EQ(app.tint(s), Common::GetColorTransform(schemeColor("AllColors", 71)));
  }
}

TEST(ColorPanelPages, EachPageSetsItsCodeMarkerAndCover) {
  struct Case {
    int page, code;
    bool markerShown, cover;
  } cases[] = {
      {1, 2, false, true},   {2, 4, true, true},     {3, 22, true, true},   {4, 5, false, false},
      {5, 6, false, false},  {6, 7, true, false},    {7, 8, false, false},  {8, 9, false, false},
      {9, 10, false, false}, {10, 11, false, false}, {11, 12, true, false}, {12, 15, false, false},
      {13, 16, true, true},
  };
  LiveApp app;
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    // Come from a page whose target moved the marker away: pages that show it put it back on
    // their first button, the others leave it where it was.
    app.page(3);
    app.run("tap Colorextrabody4button");
    if (c.page == 3) app.page(4);  // page 4 hides the marker and leaves it where it is
    app.page(c.page);
    EXPECT_EQ(app.code(), c.code);
    engine::Node& m = app.node("Colorselectionmarker");
    EXPECT_EQ(m.visible(), c.markerShown);
    const double x = c.markerShown || c.page == 1 ? 120 : 375;
    EXPECT_EQ(m.x(), x);
    EXPECT_EQ(m.y(), 310);
    EXPECT_EQ(app.node("Hidesecondpalette").visible(), c.cover);
    EXPECT_TRUE(m.ignoresTouches());
  }
}

TEST(ColorPanelPages, TargetButtonsMoveTheMarkerSetTheCodeAndTheCover) {
  struct Case {
    int page;
    const char* button;
    int code;
    double x;
    bool cover;
  } cases[] = {
      {2, "Coloreyebutton", 3, 205, false},          {2, "Coloreyebrowbutton", 4, 120, true},
      {3, "Colorextrabody4button", 25, 375, false},  {3, "Colorextrabody3button", 24, 290, false},
      {3, "Colorextrabody2button", 23, 205, false},  {3, "Colorextrabody1button", 22, 120, true},
      {6, "Colortailbutton", 19, 205, false},        {6, "Colorstrandbutton", 7, 120, false},
      {11, "Colorbonusitembutton3", 20, 290, false}, {11, "Colorbonusitembutton2", 13, 205, false},
      {11, "Colorbonusitembutton1", 12, 120, false}, {13, "Colorbackground3button", 18, 290, true},
      {13, "Colorbackground2button", 17, 205, true}, {13, "Colorbackground1button", 16, 120, true},
  };
  LiveApp app;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    app.page(c.page);
    // The marker's visibility is the page's; hide it to see that a button leaves it alone.
    app.node("Colorselectionmarker").setVisible(false);
    app.run(std::string("tap ") + c.button);
    EXPECT_EQ(app.code(), c.code);
    EXPECT_EQ(app.node("Colorselectionmarker").x(), c.x);
    EXPECT_EQ(app.node("Colorselectionmarker").y(), 310);
    EXPECT_FALSE(app.node("Colorselectionmarker").visible());
    EXPECT_EQ(app.node("Hidesecondpalette").visible(), c.cover);
    app.node("Colorselectionmarker").setVisible(true);
  }
}

TEST(ColorPanelPages, TheOpenFamilySurvivesPageChangesExceptToPageOne) {
  LiveApp app;
  auto open = [&] {
    std::vector<int> shown;
    for (int k = 1; k <= 14; ++k)
      if (app.node("Color" + std::to_string(k) + "container").visible()) shown.push_back(k);
    return shown;
  };
  EXPECT_EQ(open(), std::vector<int>{1});
  app.run("tap Colorbutton7");
  EXPECT_EQ(open(), std::vector<int>{7});
  app.page(4);
  EXPECT_EQ(open(), std::vector<int>{7});
  app.page(13);
  app.run("tap Colorbutton14");
  app.page(6);
  EXPECT_EQ(open(), std::vector<int>{14});
  app.page(1);
  EXPECT_EQ(open(), std::vector<int>{1});
  // The pickers were built once: each family still has exactly its own swatches.
  EXPECT_EQ(app.node("Color14colors").childCount(), 20u);
  EXPECT_EQ(app.node("Color2part2colors").childCount(), 35u);
  EXPECT_EQ(app.node("Color14container").childCount(), 3u);
}

TEST(ColorPanelPages, TheChosenTargetLastsUntilThePanelChangesPage) {
  LiveApp app;
  app.page(3);
  app.run("tap Colorextrabody4button");
  app.page(3);  // the page already shown: its set-up does not run again
  EXPECT_EQ(app.code(), 25);
  EXPECT_EQ(app.node("Colorselectionmarker").x(), 375);
  app.page(6);
  app.run("tap Colortailbutton");
  EXPECT_EQ(app.code(), 19);
  app.page(7);
  app.page(6);  // back from another page: the page's default again
  EXPECT_EQ(app.code(), 7);
  EXPECT_EQ(app.node("Colorselectionmarker").x(), 120);
  app.run("tap Colorbutton3");
  app.page(1);
  app.run("tap Colorbutton3");
  app.page(1);  // page 1 again while shown: family 3 stays open
  EXPECT_TRUE(app.node("Color3container").visible());
}

TEST(ColorPanelPages, GotoitemsHidesThePanelAndSwatchesStillWorkWhileItIsHidden) {
  LiveApp app(540, 960);
  // Portrait: the panel opens over the item page (the items panel's Gotocolors does this).
  EXPECT_FALSE(app.panel().visible());
  app.panel().setVisible(true);
  app.run("tap Colorbutton9\ntap Color9colors[2]");
  EXPECT_EQ(app.tint("Mouth2"), Common::GetColorTransform(schemeColor("Color9", 1)));
  app.run("tap Gotoitems");
  EXPECT_FALSE(app.panel().visible());
  app.run("random 0.999\n");
  EXPECT_TRUE(app.host.app().context().setRandomColor("Coat2colors"));
  EXPECT_EQ(app.tint("Coat2"), Common::GetColorTransform(0x512E00));
  EXPECT_EQ(app.tint("Coat3"), app.tint("Coat2"));
  EXPECT_FALSE(app.host.app().context().setRandomColor("NoSuchcolors"));
}

TEST(ColorPanelMarks, TheOpenTabIsFramedAndTheWornSwatchRinged) {
  LiveApp app;
  auto& tabMark = app.node("Colortabmark");
  auto& ring = app.node("Colorswatchring");
  EXPECT_TRUE(tabMark.visible());
  EXPECT_TRUE(tabMark.ignoresTouches());
  EXPECT_TRUE(ring.ignoresTouches());
  auto centre = [](const engine::Node& n) {
    engine::Rect r = n.globalPlacement().apply(n.contentBounds());
    // Whole pixels: the frames' and the nodes' own sums round differently in the last bit.
    return std::pair<double, double>{std::round(r.x + r.w / 2), std::round(r.y + r.h / 2)};
  };
  app.run("tap Colorbutton4");
  EXPECT_EQ(centre(tabMark), centre(app.node("Colorbutton4")));
  app.run("tap Color4colors[7]");
  engine::Node& swatch = *app.node("Color4colors").childAt(6);
  EXPECT_TRUE(ring.visible());
  EXPECT_EQ(centre(ring), centre(swatch));
  app.run("tap Colorbutton5");  // family 5 has no swatch the mouth wears
  EXPECT_FALSE(ring.visible());
  app.run("tap Colorbutton4");
  EXPECT_TRUE(ring.visible());
  // The frames take no touches: the swatch under the ring still takes its tap.
  app.run("tap Color4colors[7]");
}

}  // namespace
