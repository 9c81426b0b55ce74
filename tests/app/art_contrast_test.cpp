// Every word of the art reads well at a phone's size (540 x 960), measured from the pixels the
// app shows, with WCAG's relative luminance: it stands out from what lies under it by at least
// 4.5 : 1, and every mark of what is chosen by at least 3 : 1. (The tiles' thumbnails:
// tests/items/tile_looks_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "golden.h"
#include "run_app.h"
#include "wcag_contrast.h"

namespace {

std::string hex(std::uint32_t rgb) {
  char s[8];
  std::snprintf(s, sizeof s, "#%06x", rgb & 0xFFFFFF);
  return s;
}

struct Screen {
  RgbaImage img;
  int clipX0 = 0, clipY0 = 0, clipX1 = 1 << 20, clipY1 = 1 << 20;
  std::uint32_t at(int x, int y) const {
    const std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
  }
};

bool differ(std::uint32_t a, std::uint32_t b) {
  for (int s = 0; s <= 16; s += 8)
    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 6) return true;
  return false;
}

// Every screen with words of the art: the start screen, the consent menu, each item page with
// the colour panel over it, the two boxes, and the house ads.
struct Shot {
  std::string name, lines;
  std::string within = {};  // a box or menu over a veil: only its own words count
};
std::vector<Shot> editorShots() {
  const char* pages[][2] = {
      {"face", ""},
      {"eyes", "tap Category1button1\n"},
      {"body", "tap Category1button3\n"},
      {"hairfront", "tap Panelsbutton2\n"},
      {"hairback", "tap Category2button1\n"},
      {"strands", "tap Category2button3\n"},
      {"torso", "tap Panelsbutton3\n"},
      {"bottomwear", "tap Category3button1\n"},
      {"coat", "tap Category3button3\n"},
      {"shoes", "tap Category3button5\n"},
      {"bonus", "tap Panelsbutton4\n"},
      {"effect", "tap Panelsbutton5\n"},
      {"background", "tap Category5button1\n"},
      {"page6", "tap Panelsbutton6\n"},
  };
  std::vector<Shot> shots;
  for (auto& p : pages) {
    shots.push_back({std::string(p[0]), p[1]});
    if (std::string(p[0]) != "page6")
      shots.push_back({std::string(p[0]) + "-colors", "tap Gotocolors\n"});
    shots.push_back({"", "tap Gotoitems\n"});
  }
  shots.pop_back();
  shots.push_back({"clear-box", "tap Panelsbutton1\ntap Clearbutton\n", "Settingboxes"});
  shots.push_back({"", "tap areyousureboxno\nwait 500\n"});
  shots.push_back(
      {"permission-box", "permission deny\ntap Savepicbutton\nwait 1\n", "Settingboxes"});
  return shots;
}

struct AppShots {
  std::string args, start;
  std::vector<Shot> shots;
};

// Captures each shot of `run` with the shipped art and with a copy whose words are invisible
// (same shapes, so every node keeps its size and place).
std::map<std::string, std::pair<Screen, Screen>> capture(const AppShots& run,
                                                         const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::ifstream in(std::string(DOLL_ART_DIR) + "/dollmaker.svg");
  std::stringstream art;
  art << in.rdbuf();
  std::string hidden = art.str();
  const std::string tag = "class=\"label\"";
  for (std::size_t at = hidden.find(tag); at != std::string::npos; at = hidden.find(tag, at + 1))
    hidden.insert(at + tag.size(), " fill-opacity=\"0\" stroke-opacity=\"0\"");
  std::ofstream(dir / "hidden.svg") << hidden;

  std::map<std::string, std::pair<Screen, Screen>> out;
  // One pictures folder for both runs: the permission box names it.
  const std::string pictures = " --pictures-dir '" + (dir / "pictures").string() + "'";
  for (int words = 0; words < 2; ++words) {
    const auto sub = dir / (words ? "words" : "bare");
    std::string script = run.start;
    for (const Shot& s : run.shots) {
      script += s.lines;
      if (s.name.empty()) continue;
      script += "capture " + (sub / (s.name + ".png")).string() + "\n";
      if (!s.within.empty()) script += "dump " + s.within + "\n";
    }
    const std::string which = words ? "" : " --art '" + (dir / "hidden.svg").string() + "'";
    AppRun r = runApp(script, "--size 540x960" + which + pictures + " " + run.args, sub);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    for (const Shot& s : run.shots) {
      if (s.name.empty()) continue;
      Screen& shot = words ? out[s.name].first : out[s.name].second;
      EXPECT_TRUE(readPng(sub / (s.name + ".png"), shot.img)) << s.name;
      if (s.within.empty()) continue;
      // Dumps come in script order: the n-th of this node belongs to this shot.
      int n = 0;
      for (const Shot& t : run.shots) {
        if (&t == &s) break;
        n += t.within == s.within;
      }
      std::vector<std::string> dumps;
      for (const auto& l : r.lines)
        if (l.rfind("{\"node\":\"" + s.within + "\"", 0) == 0) dumps.push_back(l);
      if (n >= static_cast<int>(dumps.size())) {
        ADD_FAILURE() << "no dump of " << s.within;
        continue;
      }
      const std::string& d = dumps[static_cast<std::size_t>(n)];
      shot.clipX0 = static_cast<int>(jsonField(d, "x"));
      shot.clipY0 = static_cast<int>(jsonField(d, "y"));
      shot.clipX1 = shot.clipX0 + static_cast<int>(jsonField(d, "width"));
      shot.clipY1 = shot.clipY0 + static_cast<int>(jsonField(d, "height"));
    }
  }
  return out;
}

struct Label {
  int x0, y0, x1, y1, pixels;
  std::uint32_t ink = 0, under = 0;
  double ratio = 0;
};

// The words of one screen: pixels that change when the words are hidden, grouped into
// labels (pixels closer than 6 apart join), each with the contrast of its ink against the
// pixels under that ink.
std::vector<Label> labelsOf(const Screen& words, const Screen& bare) {
  const int w = words.img.width, h = words.img.height;
  std::vector<int> mask(static_cast<std::size_t>(w) * h, 0), group(mask.size(), -1);
  for (int y = std::max(0, words.clipY0); y < std::min(h, words.clipY1); ++y)
    for (int x = std::max(0, words.clipX0); x < std::min(w, words.clipX1); ++x)
      mask[y * w + x] = differ(words.at(x, y), bare.at(x, y));
  std::vector<Label> labels;
  constexpr int kJoin = 6;
  for (int start = 0; start < w * h; ++start) {
    if (!mask[start] || group[start] >= 0) continue;
    Label l{w, h, 0, 0, 0};
    std::vector<int> todo{start}, members;
    group[start] = static_cast<int>(labels.size());
    while (!todo.empty()) {
      const int p = todo.back();
      todo.pop_back();
      members.push_back(p);
      const int px = p % w, py = p / w;
      l.x0 = std::min(l.x0, px), l.y0 = std::min(l.y0, py);
      l.x1 = std::max(l.x1, px), l.y1 = std::max(l.y1, py);
      for (int y = std::max(0, py - kJoin); y <= std::min(h - 1, py + kJoin); ++y)
        for (int x = std::max(0, px - kJoin); x <= std::min(w - 1, px + kJoin); ++x)
          if (mask[y * w + x] && group[y * w + x] < 0) {
            group[y * w + x] = group[start];
            todo.push_back(y * w + x);
          }
    }
    l.pixels = static_cast<int>(members.size());
    // The ink: the letters' strongest pixels against what is under each of them (the
    // edges are blends; the top tenth is left out, so a stray pixel decides nothing).
    std::vector<std::pair<double, int>> ratios;
    for (int p : members)
      ratios.push_back({contrast(words.at(p % w, p / w), bare.at(p % w, p / w)), p});
    std::sort(ratios.begin(), ratios.end());
    const auto& [r, p] = ratios[(ratios.size() - 1) * 9 / 10];
    l.ratio = r, l.ink = words.at(p % w, p / w), l.under = bare.at(p % w, p / w);
    labels.push_back(l);
  }
  return labels;
}

void checkLabels(const std::map<std::string, std::pair<Screen, Screen>>& shots) {
  const bool table = std::getenv("DOLL_CONTRAST_TABLE") != nullptr;
  for (const auto& [name, pair] : shots) {
    if (pair.first.img.pixels.empty() || pair.second.img.pixels.empty()) continue;
    for (const Label& l : labelsOf(pair.first, pair.second)) {
      if (l.pixels < 25) continue;  // a speck where two renderings round differently
      std::ostringstream where;
      where << name << " at (" << l.x0 << "," << l.y0 << ")-(" << l.x1 << "," << l.y1
            << "): " << hex(l.ink) << " on " << hex(l.under) << " " << l.ratio << ":1";
      if (table) std::cout << "label " << where.str() << "\n";
      EXPECT_GE(l.ratio, 4.5) << where.str();
    }
  }
}

TEST(ArtContrast, EveryWordStandsOutFromWhatLiesUnderIt) {
  const auto dir = scratchDir("art-contrast");
  // The start screen and the consent menu come before the editor.
  std::vector<Shot> all{{"start", ""},
                        {"consent", "ads consent required\n", "GDPR_Menu"},
                        {"", "tap optOut_Btn\ntap Firstbutton\nwait 250\n"}};
  for (Shot& s : editorShots()) all.push_back(std::move(s));
  auto shots = capture({"", "", all}, dir / "editor");
  AppShots house{"--ads house",
                 "wait 400\ntap optIn_Btn\ntap Firstbutton\n",
                 {{"house-ad", "", "HouseInterstitial"},
                  {"house-banner", "tap HouseInterstitialClose\nwait 250\n"}}};
  auto ads = capture(house, dir / "house");
  shots.insert(ads.begin(), ads.end());
  checkLabels(shots);
  if (!std::getenv("DOLL_KEEP_SHOTS")) std::filesystem::remove_all(dir);
}

// The marks of what is chosen: each shown round one control (`marked`), then moved away by a
// tap; the pixels round that control that change are the mark, those of the second shot what
// lies under it.
TEST(ArtContrast, EveryMarkStandsOutFromWhatLiesUnderIt) {
  struct Mark {
    const char* name;
    const char* setUp;
    const char* marked;
    const char* moveAway;
  } marks[] = {
      {"open family's tab", "tap Gotocolors\n", "Colorbutton1", "tap Colorbutton2\n"},
      {"first palette's ring", "tap Gotocolors\ntap Color1colors[7]\n", "Color1colors[7]",
       "tap Color1colors[8]\n"},
      {"second palette's ring", "tap Panelsbutton2\ntap Gotocolors\ntap Color1part2colors[7]\n",
       "Color1part2colors[7]", "tap Color1part2colors[8]\n"},
      {"target marker", "tap Category1button1\ntap Gotocolors\n", "Coloreyebrowbutton",
       "tap Coloreyebutton\n"},
      {"worn tile", "", "Nosebutton1", "tap Nosebutton2\n"},
      {"open category's tab", "", "Panelsbutton1", "tap Panelsbutton2\n"},
  };
  const auto dir = scratchDir("mark-contrast");
  for (const Mark& m : marks) {
    const auto own = dir / std::to_string(&m - marks);  // a fresh record: the consent is asked
    const auto on = own / "on.png", off = own / "off.png";
    AppRun r = runApp("ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n" +
                          std::string(m.setUp) + "locate " + m.marked + "\ncapture " + on.string() +
                          "\n" + m.moveAway + "capture " + off.string() + "\n",
                      "--size 540x960", own);
    ASSERT_EQ(r.exitCode, 0) << m.name << r.errors;
    Screen a, b;
    ASSERT_TRUE(readPng(on, a.img) && readPng(off, b.img)) << m.name;
    const std::string at = r.line("{\"node\":\"" + std::string(m.marked) + "\",\"screenX\"");
    const int cx = static_cast<int>(jsonField(at, "screenX")),
              cy = static_cast<int>(jsonField(at, "screenY"));
    // Round the control: its middle and 45 pixels each way hold the control and its mark.
    std::vector<double> ratios;
    for (int y = std::max(0, cy - 45); y < std::min(a.img.height, cy + 45); ++y)
      for (int x = std::max(0, cx - 45); x < std::min(a.img.width, cx + 45); ++x)
        if (differ(a.at(x, y), b.at(x, y))) ratios.push_back(contrast(a.at(x, y), b.at(x, y)));
    ASSERT_GT(ratios.size(), 20u) << m.name << ": no mark shows";
    std::sort(ratios.begin(), ratios.end());
    const double ratio = ratios[(ratios.size() - 1) * 9 / 10];
    if (std::getenv("DOLL_CONTRAST_TABLE"))
      std::cout << "mark " << m.name << " " << ratio << ":1\n";
    EXPECT_GE(ratio, 3.0) << m.name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
