// The item tiles at a phone's size (540 x 960), judged from the pixels the app shows: each
// thumbnail's lines stand out from its tile (WCAG contrast 3 : 1 or more), nothing of it is
// cut by the tile's window, and each tile looks unlike the tile next to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "golden.h"
#include "run_app.h"
#include "wcag_contrast.h"

namespace {

int distance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int s = 0; s <= 16; s += 8)
    d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
  return d;
}

// Each item page with its tiles: button name prefixes and how many of each.
struct TilePage {
  const char* shot;
  const char* open;
  std::vector<std::pair<const char*, int>> families;
};
const std::vector<TilePage>& tilePages() {
  static const std::vector<TilePage> pages = {
      {"face", "", {{"Nosebutton", 5}, {"Mouthbutton", 10}, {"Extrabutton", 7}}},
      {"eyes", "tap Category1button1\n", {{"Eyebrowbutton", 10}, {"Eyebutton", 10}}},
      {"body",
       "tap Category1button3\n",
       {{"Bodyextrabutton", 5},
        {"Bodyextra2button", 5},
        {"Bodyextra3button", 5},
        {"Bodyextra4button", 7}}},
      {"hairfront", "tap Panelsbutton2\n", {{"Hairfrontbutton", 9}}},
      {"hairback", "tap Category2button1\n", {{"Hairbackbutton", 9}}},
      {"strands", "tap Category2button3\n", {{"Hairstrandbutton", 5}, {"Hairtailbutton", 5}}},
      {"torso", "tap Panelsbutton3\n", {{"Torsobutton", 9}}},
      {"bottomwear", "tap Category3button1\n", {{"Bottomwearbutton", 9}}},
      {"coat", "tap Category3button3\n", {{"Coatbutton", 9}}},
      {"shoes", "tap Category3button5\n", {{"Shoebutton", 9}}},
      {"bonus",
       "tap Panelsbutton4\n",
       {{"Bonusitembutton", 5}, {"Bonusitem2button", 5}, {"Bonusitem3button", 5}}},
      {"effect", "tap Panelsbutton5\n", {{"Effectbutton", 6}}},
      {"background",
       "tap Category5button1\n",
       {{"Backgroundbutton", 3}, {"Background2button", 3}, {"Background3button", 3}}},
  };
  return pages;
}

// One tile as the screen shows it: its square of pixels, centred where a tap goes.
struct Tile {
  std::string name;
  int x0 = 0, y0 = 0, side = 0;
  std::vector<std::uint32_t> px;  // side x side, row by row
  std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * side + x]; }
  // The tile's own fill: the commonest colour inside it.
  std::uint32_t fill() const {
    std::map<std::uint32_t, int> count;
    for (std::uint32_t c : px) ++count[c];
    return std::max_element(count.begin(), count.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
  }
};

// Every item page captured once, with its tiles cut out.
class TileLooks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto dir = scratchDir("tile-looks");
    std::string script =
        "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\ndump Panels2\n";
    for (const TilePage& p : tilePages()) {
      script +=
          std::string(p.open) + "capture " + (dir / (std::string(p.shot) + ".png")).string() + "\n";
      for (auto [prefix, n] : p.families)
        for (int k = 1; k <= n; ++k)
          script += "locate " + std::string(prefix) + std::to_string(k) + "\ndump " + prefix +
                    std::to_string(k) + "\n";
    }
    AppRun r = runApp(script, "--size 540x960", dir);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const double scale = jsonField(r.line("{\"node\":\"Panels2\""), "scaleX");
    families_ = new std::vector<std::vector<Tile>>;
    for (const TilePage& p : tilePages()) {
      RgbaImage img;
      ASSERT_TRUE(readPng(dir / (std::string(p.shot) + ".png"), img)) << p.shot;
      for (auto [prefix, n] : p.families) {
        std::vector<Tile> family;
        for (int k = 1; k <= n; ++k)
          family.push_back(cut(r, img, prefix + std::to_string(k), scale));
        families_->push_back(std::move(family));
      }
    }
    std::filesystem::remove_all(dir);
  }
  static void TearDownTestSuite() {
    delete families_;
    families_ = nullptr;
  }

  static Tile cut(const AppRun& r, const RgbaImage& img, const std::string& name, double scale) {
    const std::string key = "{\"node\":\"" + name + "\"";
    std::string at, dump;
    for (const auto& l : r.lines)
      if (l.rfind(key, 0) == 0) (l.find("screenX") != std::string::npos ? at : dump) = l;
    Tile t;
    t.name = name;
    t.side =
        static_cast<int>(std::min(jsonField(dump, "width"), jsonField(dump, "height")) * scale);
    t.x0 = static_cast<int>(std::lround(jsonField(at, "screenX") - t.side / 2.0));
    t.y0 = static_cast<int>(std::lround(jsonField(at, "screenY") - t.side / 2.0));
    for (int y = t.y0; y < t.y0 + t.side; ++y)
      for (int x = t.x0; x < t.x0 + t.side; ++x) {
        const std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
        t.px.push_back(static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
      }
    return t;
  }

  static std::vector<std::vector<Tile>>* families_;
};
std::vector<std::vector<Tile>>* TileLooks::families_ = nullptr;

const bool kTable = std::getenv("DOLL_CONTRAST_TABLE") != nullptr;

// The strongest lines of a tile's picture against the tile's fill, inside its edge: at least a
// four-hundredth of the inside (a few pixels of line) reaches the figure.
TEST_F(TileLooks, EveryThumbnailHasLinesThatStandOutFromTheTile) {
  ASSERT_NE(families_, nullptr);
  for (const auto& family : *families_)
    for (const Tile& t : family) {
      const std::uint32_t fill = t.fill();
      const int in = t.side * 14 / 100;
      std::vector<double> r;
      for (int y = in; y < t.side - in; ++y)
        for (int x = in; x < t.side - in; ++x) r.push_back(contrast(t.at(x, y), fill));
      std::sort(r.begin(), r.end());
      const double ratio = r[r.size() - 1 - r.size() / 400];
      if (kTable) std::cout << "tile " << t.name << " " << ratio << ":1\n";
      EXPECT_GE(ratio, 3.0) << t.name;
    }
}

// Just inside the tile's window (5 pixels in, past its outline), along the straight part of
// each side, the tile shows its own fill: a thumbnail reaching there is cut by the window. The
// violet frame of a worn tile lies there too and is not the picture. The families are the
// parts shown whole; the hair, clothes and scenes are close-ups that fill their tiles.
TEST_F(TileLooks, NoThumbnailOfAWholePartIsCutByTheTilesEdge) {
  ASSERT_NE(families_, nullptr);
  const std::string whole[] = {"Nosebutton",      "Eyebrowbutton",    "Extrabutton",
                               "Bodyextrabutton", "Bodyextra3button", "Bodyextra4button",
                               "Effectbutton"};
  constexpr std::uint32_t kWornFrame = 0x7A45D6;
  for (const auto& family : *families_)
    for (const Tile& t : family) {
      const std::string prefix = t.name.substr(0, t.name.find_last_not_of("0123456789") + 1);
      if (std::find(std::begin(whole), std::end(whole), prefix) == std::end(whole)) continue;
      const int in = 5, from = t.side / 4, to = t.side * 3 / 4;
      // The fill: the commonest colour along those sides (a large picture may be the
      // commonest colour of the whole tile).
      std::map<std::uint32_t, int> count;
      for (int i = from; i < to; ++i)
        for (auto [x, y] : {std::pair{in, i}, {t.side - 1 - in, i}, {i, in}, {i, t.side - 1 - in}})
          ++count[t.at(x, y)];
      const std::uint32_t fill =
          std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
          })->first;
      int touched = 0;
      for (int i = from; i < to; ++i)
        for (auto [x, y] : {std::pair{in, i}, {t.side - 1 - in, i}, {i, in}, {i, t.side - 1 - in}})
          touched += distance(t.at(x, y), fill) > 40 && distance(t.at(x, y), kWornFrame) > 90;
      EXPECT_LE(touched, 2) << t.name << ": " << touched << " pixels of the picture at the edge";
    }
}

// Side by side, two tiles of a family differ in a good part of their pictures (pixels that
// differ clearly, counted inside the tiles' edges).
TEST_F(TileLooks, EveryTileLooksUnlikeTheNextOne) {
  ASSERT_NE(families_, nullptr);
  for (const auto& family : *families_)
    for (std::size_t i = 1; i < family.size(); ++i) {
      const Tile &a = family[i - 1], &b = family[i];
      const int side = std::min(a.side, b.side), in = side * 14 / 100;
      int differ = 0, all = 0;
      for (int y = in; y < side - in; ++y)
        for (int x = in; x < side - in; ++x, ++all) differ += distance(a.at(x, y), b.at(x, y)) > 48;
      const double share = 100.0 * differ / all;
      if (kTable) std::cout << "pair " << a.name << " " << b.name << " " << share << "%\n";
      EXPECT_GE(share, 6.0) << a.name << " and " << b.name;
    }
}

}  // namespace
