// The swatch picker's grid, its rebuilds and its remembered handler, and the scheme registry
// with the fifteen built-in schemes.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "zelwick/utils/qel_colorpicker.h"

namespace {

using zelwick::utils::ClickHandler;
using zelwick::utils::Common;
using zelwick::utils::QelColorpicker;

// Returns a copy, so a test can keep the colours while the shared registry is rewritten. An
// unknown name gives an empty list, which reads the same as a scheme registered without colours.
std::vector<std::uint32_t> scheme(const std::string& name) {
  auto it = QelColorpicker::colorSchemes().find(name);
  return it == QelColorpicker::colorSchemes().end() ? std::vector<std::uint32_t>{} : it->second;
}

// Where swatch i stands in the picker node.
std::pair<double, double> at(const QelColorpicker& p, std::size_t i) {
  const engine::Node* s = p.picker().childAt(i);
  return {s->x(), s->y()};
}

// Swatch i stands at x = (i % columns + 1) * (width + margin) and y = (i / columns + 1) * (height
// + margin), so index 0 is one full cell in from both edges. With 16 columns and 55 by 55 cells,
// index 284 is row 17, column 12, which gives x = 13 * 55 = 715 and y = 18 * 55 = 990.
TEST(PickerGrid, PositionsCountFromOneCellIn) {
  struct Case {
    const char* name;
    int columns;
    // Without sizes the picker keeps its 55 by 55 cells and the constructor's column count. With
    // them the fourth value takes over the columns: the second case is built with 5 and laid out
    // with 7.
    std::optional<std::array<int, 4>> sizes;  // width, height, margin, columns
    const char* scheme;
    std::size_t count;
    std::vector<std::pair<std::size_t, std::pair<double, double>>> where;
    double w, h;
  } cases[] = {
      {"five columns",
       5,
       std::nullopt,
       "Color1",
       20,
       {{0, {55, 55}}, {4, {275, 55}}, {5, {55, 110}}, {19, {275, 220}}},
       55,
       55},
      {"seven columns, smaller",
       5,
       std::array<int, 4>{40, 44, 0, 7},
       "Color2",
       35,
       {{0, {40, 44}}, {6, {280, 44}}, {7, {40, 88}}, {34, {280, 220}}},
       40,
       44},
      {"margin 5",
       5,
       std::array<int, 4>{55, 55, 5, 5},
       "Color3",
       10,
       {{0, {60, 60}}, {1, {120, 60}}, {5, {60, 120}}},
       55,
       55},
      {"no columns: one",
       0,
       std::nullopt,
       "Color3",
       10,
       {{0, {55, 55}}, {1, {55, 110}}, {9, {55, 550}}},
       55,
       55},
      {"sixteen columns",
       16,
       std::nullopt,
       "AllColors",
       285,
       {{15, {880, 55}}, {16, {55, 110}}, {284, {715, 990}}},
       55,
       55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QelColorpicker p(c.columns, "P");
    // Adding a scheme builds the swatches at once, so the sizes are set before it.
    if (c.sizes) p.SetSizesAndMargin((*c.sizes)[0], (*c.sizes)[1], (*c.sizes)[2], (*c.sizes)[3]);
    p.AddColorsFromScheme(c.scheme);
    ASSERT_EQ(p.picker().childCount(), c.count);
    ASSERT_EQ(p.buttons().size(), c.count);
    for (auto [i, xy] : c.where) EXPECT_EQ(at(p, i), xy) << "swatch " << i;
    const engine::Node& s = *p.picker().childAt(0);
    EXPECT_EQ(s.width(), c.w);
    EXPECT_EQ(s.height(), c.h);
    EXPECT_TRUE(s.isButton());
    EXPECT_EQ(s.tint(), Common::GetColorTransform(scheme(c.scheme)[0]));
    // The cast gives null for any other kind of picture, and the assertion then ends the test
    // before the colour is read.
    const auto* pic = dynamic_cast<const engine::RectPicture*>(s.picture().get());
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->argb(), 0xFFFFFFFFu);  // white: the tint alone gives the colour
  }
}

TEST(PickerRebuild, RemovesEveryOldSwatchAndFollowsColoursOnlyThen) {
  QelColorpicker p(5, "P");
  int runs = 0;
  p.AddColorsFromScheme("Color1");
  p.AddButtonEventhandlers({"old", [&](const engine::PointerEvent&) { ++runs; }});

  p.AddColor(0x123456);  // no swatch until the next rebuild
  EXPECT_EQ(p.picker().childCount(), 20u);
  p.ClearColors();  // the node keeps its swatches until then too
  EXPECT_EQ(p.picker().childCount(), 20u);
  // From here the button list and the node disagree: the list is empty while the node still holds
  // 20 children. The next rebuild has to cope with that.
  EXPECT_TRUE(p.buttons().empty());

  // The rebuild has to clear the node's own children. Going by the button list, already empty,
  // would leave Color1's 20 swatches in place and give 30. A count of 10 rather than 11 also shows
  // that ClearColors dropped the waiting 0x123456.
  p.AddColorsFromScheme("Color3");
  ASSERT_EQ(p.picker().childCount(), 10u);  // no earlier swatch left underneath
  for (std::size_t i = 0; i < 10; ++i)      // the grays in order; Color1's first is gone
    EXPECT_EQ(p.picker().childAt(i)->tint(), Common::GetColorTransform(scheme("Color3")[i])) << i;
  EXPECT_EQ(at(p, 0), (std::pair<double, double>{55, 55}));

  p.AddColor(0x123456);
  p.UpdateButtons();
  ASSERT_EQ(p.picker().childCount(), 11u);
  EXPECT_EQ(p.picker().childAt(10)->tint(), Common::GetColorTransform(0x123456));

  p.ClearAndSetColorScheme("NoSuchScheme");  // no colours, still a rebuild
  EXPECT_EQ(p.picker().childCount(), 0u);
  // Rebuilds put the handler on new swatches but never call it; a click has to do that.
  EXPECT_EQ(runs, 0);
}

TEST(PickerHandler, RememberedForLaterRebuildsAndReplaced) {
  QelColorpicker p(5, "P");
  std::vector<std::string> ran;
  // Records which swatch ran it, by its index among the picker's children: "A3" is the fourth
  // swatch. That index is only right while the swatch is still in the node.
  ClickHandler a{
      "A", [&](const engine::PointerEvent& e) {
        ran.push_back("A" + std::to_string(e.currentTarget->parent()->indexOf(e.currentTarget)));
      }};
  ClickHandler b{"B", [&](const engine::PointerEvent&) { ran.push_back("B"); }};
  p.AddButtonEventhandlers(a);  // before any swatch: remembered for the rebuild
  p.AddColorsFromScheme("Color3");
  p.buttons()[3]->click();
  EXPECT_EQ(ran, (std::vector<std::string>{"A3"}));

  p.AddButtonEventhandlers(a);  // again: still once per swatch
  p.RemoveEventhandlers(a);     // off these swatches, yet still remembered
  // One removal must be enough after two additions; a second registration left behind would record
  // A0 here. The rebuild that follows makes new swatches, and these get the handler back because
  // removal did not make the picker forget it.
  ran.clear();
  p.buttons()[0]->click();
  EXPECT_TRUE(ran.empty());
  p.UpdateButtons();
  p.buttons()[0]->click();
  EXPECT_EQ(ran, (std::vector<std::string>{"A0"}));

  p.AddButtonEventhandlers(b);  // replaces the remembered one; current swatches keep both
  ran.clear();
  p.buttons()[1]->click();
  // The swatches from the last rebuild already carry A, so B is added behind it and both run, in
  // the order they were attached. After the next rebuild the new swatches have B alone, since a
  // picker remembers a single handler.
  EXPECT_EQ(ran, (std::vector<std::string>{"A1", "B"}));
  p.UpdateButtons();
  ran.clear();
  p.buttons()[1]->click();
  EXPECT_EQ(ran, (std::vector<std::string>{"B"}));
}

// A draw r picks swatch floor(r * count). The midpoints (i + 0.5) / 285 come back as i + 0.5 and
// so pick i, well clear of rounding at the interval edges. The largest double below 1 must still
// pick index 284 and not run past the end. The two end draws make the first and last swatch count
// 2, the others 1.
TEST(PickerRandom, EachSwatchOnceFromItsDrawAndNothingWithoutSwatches) {
  QelColorpicker empty(5, "E");
  empty.SetRandomColor([] { return 0.5; });  // no swatches: nothing, no crash

  QelColorpicker p(16, "P");
  std::map<const engine::Node*, int> hits;
  p.AddColorsFromScheme("AllColors");
  p.AddButtonEventhandlers({"H", [&](const engine::PointerEvent& e) { ++hits[e.currentTarget]; }});
  // One draw inside each of the 285 equal intervals, and the two ends of [0, 1).
  for (int i = 0; i < 285; ++i) p.SetRandomColor([i] { return (i + 0.5) / 285.0; });
  p.SetRandomColor([] { return 0.0; });
  p.SetRandomColor([] { return std::nextafter(1.0, 0.0); });
  // The size is checked before the loop because hits[...] adds a zero entry for a swatch that was
  // never clicked, which would hide a gap in the count.
  ASSERT_EQ(hits.size(), 285u);
  for (std::size_t i = 0; i < 285; ++i)
    EXPECT_EQ(hits[p.buttons()[i]], i == 0 || i == 284 ? 2 : 1) << i;
  p.picker().setVisible(false);  // off screen or hidden, the click still runs
  p.SetRandomColor([] { return 0.0; });
  EXPECT_EQ(hits[p.buttons()[0]], 3);
}

TEST(Schemes, SizesDistinctnessAndTheSixPlacesOfAllColors) {
  // Constructing a picker writes the built-in schemes into the registry, so this test also works
  // when it runs alone. The picker is not used further.
  QelColorpicker first(5);
  std::size_t joinedSize = 0;
  std::vector<std::uint32_t> joined;
  std::set<std::uint32_t> familyColours;
  for (int k = 1; k <= 14; ++k) {
    auto f = scheme("Color" + std::to_string(k));
    EXPECT_EQ(f.size(), k == 2 ? 35u : k == 3 ? 10u : 20u) << "Color" << k;
    for (auto c : f) {
      // Scheme colours are plain RGB with the top byte clear. The insert below fails on a repeat
      // within a family as well as between families.
      EXPECT_EQ(c >> 24, 0u);
      EXPECT_TRUE(familyColours.insert(c).second) << "Color" << k << " repeats " << std::hex << c;
    }
    joinedSize += f.size();
    joined.insert(joined.end(), f.begin(), f.end());
  }
  // 35 for Color2, 10 for Color3 and 12 * 20 for the rest make 285.
  EXPECT_EQ(joinedSize, 285u);
  auto all = scheme("AllColors");
  ASSERT_EQ(all.size(), 285u);
  EXPECT_EQ(std::set<std::uint32_t>(all.begin(), all.end()).size(), 285u);
  EXPECT_EQ(scheme("Color2").front(), 0xFFF4F1u);
  EXPECT_EQ(all.back(), 0x512E00u);
  // Keys are positions counted from 1; each pair holds the "AllColors" value first and the value
  // of the joined families second. Position 125 is the last colour of Color6, since 20 + 35 + 10 +
  // 3 * 20 = 125.
  const std::map<int, std::pair<std::uint32_t, std::uint32_t>> differs = {
      {125, {0x185223, 0x094F16}}, {140, {0x199081, 0x0B8172}}, {145, {0x115343, 0x04463E}},
      {180, {0x100F78, 0x12117E}}, {248, {0xEA6C48, 0xED9982}}, {249, {0xED9982, 0xEA6C48}}};
  int own = 0;
  for (int pos = 1; pos <= 285; ++pos) {
    auto d = differs.find(pos);
    if (d == differs.end()) {
      EXPECT_EQ(all[pos - 1], joined[pos - 1]) << "position " << pos;
      continue;
    }
    EXPECT_EQ(all[pos - 1], d->second.first) << "position " << pos;
    EXPECT_EQ(joined[pos - 1], d->second.second) << "position " << pos;
    // Counts a differing value only when no family has it. At 248 the value 0xEA6C48 is the
    // families' own at 249, so it adds nothing.
    own += familyColours.count(all[pos - 1]) ? 0 : 1;
  }
  EXPECT_EQ(own, 4);  // four colours no family offers; 248 and 249 are a swap
}

TEST(Schemes, BuiltInNamesAreWrittenAgainAtEachConstructionOthersStay) {
  QelColorpicker::AddColorScheme("Color3", {0x010101});
  QelColorpicker::AddColorScheme("Standard", {0x111111, 0x222222});
  QelColorpicker::AddColorScheme("Skintones", {0x333333});
  EXPECT_EQ(scheme("Color3"), (std::vector<std::uint32_t>{0x010101}));
  // The registry is shared by all pickers, and this construction puts Color3's ten colours back
  // over the single one set above. "Standard" and "Skintones" are not built in, so they keep what
  // was added.
  QelColorpicker p(5);
  EXPECT_EQ(scheme("Color3").size(), 10u);
  EXPECT_EQ(scheme("Standard").size(), 2u);
  p.AddStandardColorsAndSkintones();
  // Two standard colours come first and the one skin tone after them, at index 2.
  ASSERT_EQ(p.buttons().size(), 3u);
  EXPECT_EQ(p.buttons()[2]->tint(), Common::GetColorTransform(0x333333));
  // The registry outlives this test, so both names are emptied again for whatever runs next in the
  // process.
  QelColorpicker::AddColorScheme("Standard", {});
  QelColorpicker::AddColorScheme("Skintones", {});
}

}  // namespace
