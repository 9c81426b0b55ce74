// The colour panel and the hidden pickers through the real program: swatch addresses in
// scripts, taps, random colours from queued draws, the target code.
#include <gtest/gtest.h>

#include "golden.h"
#include "run_app.h"

namespace {

const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";

// The script directory is removed before the result comes back, so a caller can use the exit code,
// output lines and errors, but no file the run wrote. A test that reads a file afterwards has to
// call runApp itself, as the pixel test does.
AppRun editor(const std::string& name, const std::string& more,
              const std::string& size = "1280x800") {
  auto dir = scratchDir("color-" + name);
  auto r = runApp(std::string(kToEditor) + more, "--size " + size, dir);
  std::filesystem::remove_all(dir);
  return r;
}

// nth counts from 0 over the lines for this node, and it only goes down when the prefix matches,
// because && stops early. The prefix includes the closing quote, so "Mouth2" cannot match a longer
// name. The text returned runs to the end of the line, which is why expected values end in "}".
// With too few matching lines the result is empty.
std::string tintOf(const AppRun& r, const std::string& node, int nth = 0) {
  std::string prefix = "{\"node\":\"" + node + "\"";
  for (const auto& l : r.lines)
    if (l.rfind(prefix, 0) == 0 && nth-- == 0) return l.substr(l.find("\"tint\":"));
  return {};
}

TEST(ColorScenarios, SwatchAddressesForDumpTapAndLocate) {
  auto r = editor("address",
                  "get colorselection\ndump Color4colors[3]\ndump Color2part2colors[35]\n"
                  "dump Mouthcolors\ndump Mouthcolors[285]\ndump Mouthcolors[286]\n"
                  "locate Color1colors[1]\ntap Colorbutton4\ntap Color4colors[3]\ndump Mouth2\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(r.has(field("colorselection", "2")));
  std::string s = r.line("{\"node\":\"Color4colors[3]\"");
  EXPECT_EQ(jsonField(s, "x"), 165);
  EXPECT_EQ(jsonField(s, "y"), 41);
  EXPECT_EQ(jsonField(s, "width"), 55);
  // The first three numbers are the channels of 0xFFFBA1 over 255: 251/255 is 0.9843 and 161/255
  // is 0.6313. Alpha stays 1 and the four offsets stay 0.
  EXPECT_NE(s.find("\"tint\":[1,0.984313725490196,0.6313725490196078,1,0,0,0,0]"),
            std::string::npos)
      << s;
  s = r.line("{\"node\":\"Color2part2colors[35]\"");
  EXPECT_EQ(jsonField(s, "x"), 280);
  EXPECT_EQ(jsonField(s, "height"), 33);
  // A hidden picker sits in no container: it exists, and is never shown.
  s = r.line("{\"node\":\"Mouthcolors\"");
  EXPECT_NE(s.find("\"exists\":true,\"visible\":false"), std::string::npos) << s;
  s = r.line("{\"node\":\"Mouthcolors[285]\"");
  EXPECT_EQ(jsonField(s, "x"), 715);
  EXPECT_EQ(jsonField(s, "y"), 990);
  // Swatch 285 is the last one. Dumping one past it reports "exists":false and the script still
  // ends with exit code 0, whereas tapping a swatch past the end stops it with code 2.
  EXPECT_TRUE(r.has("{\"node\":\"Mouthcolors[286]\",\"exists\":false}"));
  // Lines from locate carry "screenX" straight after the node and lines from dump carry "exists",
  // so the longer prefix tells the two apart.
  EXPECT_FALSE(r.line("{\"node\":\"Color1colors[1]\",\"screenX\"").empty());
  EXPECT_EQ(tintOf(r, "Mouth2"), "\"tint\":[1,0.984313725490196,0.6313725490196078,1,0,0,0,0]}");
}

TEST(ColorScenarios, RandomButtonsDrawFromAllColorsThroughTheHiddenPickers) {
  // Draw 0.5 picks swatch 143 of "AllColors" (0x265B54), draw 0.9 swatch 257 (0x8F716A).
  auto r = editor("random",
                  "tap Colorbutton3\nrandom 0.5\ntap Randomcolor1\ndump Mouth2\n"
                  "tap Randomcolor2\nrandom 0.9\ntap Randomcolor1\ndump Mouth2\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(tintOf(r, "Mouth2", 0),
            "\"tint\":[0.14901960784313725,0.3568627450980392,0.32941176470588235,1,0,0,0,0]}");
  // Randomcolor2 under code 2 does nothing and draws nothing: the next draw is 0.9's.
  EXPECT_EQ(tintOf(r, "Mouth2", 1),
            "\"tint\":[0.5607843137254902,0.44313725490196076,0.41568627450980394,1,0,0,0,0]}");
}

TEST(ColorScenarios, BadAddressesFailWithTheLine) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"tap Mouthcolors[3]", "script:5: node 'Mouthcolors[3]' is not on the screen"},
      {"tap Color1colors[0]", "script:5: swatch number '0' is not a whole number from 1"},
      {"tap Color1colors[21]", "script:5: no node 'Color1colors[21]' on the scene"},
      {"dump Color1colors[x]", "script:5: swatch number 'x' is not a whole number"},
  };
  // Each case needs a run of its own, since one run yields one exit code. The cases cover a swatch
  // that exists but is not shown, a number below the first, one past the last, and text that is no
  // number.
  for (const auto& c : cases) {
    auto r = editor("bad", std::string(c.line) + "\n");
    EXPECT_EQ(r.exitCode, 2) << c.line;
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.line << ": " << r.errors;
  }
}

TEST(ColorScenarios, EveryLayoutBuildsThePanelAndTheHiddenPickers) {
  // The expected x values are the same for all three sizes: a dump gives a swatch's place in
  // unscaled units, not in screen pixels.
  for (const char* size : {"540x960", "800x1000", "1280x800"}) {
    SCOPED_TRACE(size);
    auto r =
        editor(std::string("layout") + size,
               "get colorselection\ndump Color14part2colors[20]\ndump Bonusitem6colors[1]\n", size);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(r.has(field("colorselection", "2")));
    EXPECT_EQ(jsonField(r.line("{\"node\":\"Color14part2colors[20]\""), "x"), 275);
    EXPECT_EQ(jsonField(r.line("{\"node\":\"Bonusitem6colors[1]\""), "x"), 55);
  }
}

TEST(ColorScenarios, ASwatchOnTheScreenShowsExactlyItsColour) {
  // This test keeps its own directory because the captured PNG must still be there for readPng; it
  // is removed only at the end.
  auto dir = scratchDir("color-pixel");
  const auto png = dir / "screen.png";
  auto r =
      runApp(std::string(kToEditor) +
                 "tap Colorbutton4\nlocate Color4colors[3]\nlocate Color4colors[20]\ncapture " +
                 png.string() + "\n",
             "--size 1280x800", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  RgbaImage img;
  ASSERT_TRUE(readPng(png, img));
  struct Want {
    const char* node;
    std::uint32_t rgb;
  } wants[] = {{"Color4colors[3]", 0xFFFBA1}, {"Color4colors[20]", 0x434000}};
  for (const auto& w : wants) {
    std::string l = r.line(std::string("{\"node\":\"") + w.node + "\",\"screenX\"");
    // locate gives the middle of the swatch, so the pixel read lies well inside it and not on an
    // edge.
    const int x = static_cast<int>(jsonField(l, "screenX")),
              y = static_cast<int>(jsonField(l, "screenY"));
    // Pixels are stored row by row, four bytes each. In an image 1280 wide, x = 10 and y = 2 give
    // (2 * 1280 + 10) * 4 = byte 10280.
    const std::uint8_t* px = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
    EXPECT_EQ((px[0] << 16 | px[1] << 8 | px[2]), static_cast<int>(w.rgb)) << w.node;
    EXPECT_EQ(px[3], 255) << w.node;
  }
  std::filesystem::remove_all(dir);
}

// Both palettes ring the swatch their own target wears: the ring sits on that swatch on the
// screen, a palette without a target shows no ring, and a family that does not
// hold the worn colour shows none either.
TEST(ColorScenarios, EachPaletteRingsTheSwatchItsTargetWears) {
  struct Case {
    const char* name;
    const char* page;  // item page to open first
    const char* first;
    const char* second;  // nullptr: the second palette has no target there
  } cases[] = {
      {"hair", "tap Panelsbutton2\n", "Color5colors[3]", "Color5part2colors[7]"},
      {"skin",
       "tap Category1button1\ntap Category1button3\ntap Gotocolors\ntap Colorextrabody4button\ntap "
       "Gotoitems\n",
       "Color5colors[12]", "Color5part2colors[18]"},
      {"mouth", "", "Color5colors[9]", nullptr},
  };
  for (const Case& c : cases) {
    // Both swatches are tapped before anything is dumped, so the first ring must survive the
    // second tap. Each ring is dumped twice, first with family 5 open and then with family 6, and
    // the checks below rely on that order.
    std::string script = std::string(c.page) + "tap Gotocolors\ntap Colorbutton5\ntap " + c.first +
                         "\n" + (c.second ? "tap " + std::string(c.second) + "\n" : "") +
                         "dump Panels2color\nlocate " + c.first + "\n" +
                         (c.second ? "locate " + std::string(c.second) + "\n" : "") +
                         "dump Colorswatchring\ndump Colorswatchring2\n"
                         // Family 6 holds neither colour: no ring.
                         "tap Colorbutton6\ndump Colorswatchring\ndump Colorswatchring2\n";
    auto r = editor(std::string("rings-") + c.name, script, "540x960");
    ASSERT_EQ(r.exitCode, 0) << c.name << r.errors;
    const std::string panel = r.line("{\"node\":\"Panels2color\"");
    // The panel's origin and scale turn the ring's own coordinates into screen pixels. scaleX
    // serves for both axes, so the check holds only while the panel is scaled evenly.
    const double px = jsonField(panel, "x"), py = jsonField(panel, "y"),
                 scale = jsonField(panel, "scaleX");
    // Asking for "exists" right after the name keeps only dump lines, in script order: index 0 is
    // family 5, index 1 is family 6.
    auto dumps = [&](const std::string& node) {
      std::vector<std::string> out;
      for (const auto& l : r.lines)
        if (l.rfind("{\"node\":\"" + node + "\",\"exists\"", 0) == 0) out.push_back(l);
      return out;
    };
    auto ringsAt = [&](const std::string& ring, const char* swatch) {
      const std::string d = dumps(ring).at(0), at = r.line("{\"node\":\"" + std::string(swatch));
      EXPECT_NE(d.find("\"visible\":true"), std::string::npos) << c.name << " " << d;
      // The ring is placed at the swatch's corner (its bars reach out round it); family 5's
      // swatches are 55 units wide and 41 high.
      const double halfW = 55.0 / 2 * scale, halfH = 41.0 / 2 * scale;
      // The swatch's position is its middle on the screen, so half its scaled size is taken off to
      // reach the corner. At a scale of 0.5 that is 13.75 pixels across and 10.25 down. The two
      // may differ by up to one pixel.
      EXPECT_NEAR(px + jsonField(d, "x") * scale, jsonField(at, "screenX") - halfW, 1)
          << c.name << " " << ring;
      EXPECT_NEAR(py + jsonField(d, "y") * scale, jsonField(at, "screenY") - halfH, 1)
          << c.name << " " << ring;
      EXPECT_GT(jsonField(d, "width"), 55) << c.name << " " << ring;
    };
    ringsAt("Colorswatchring", c.first);
    if (c.second)
      ringsAt("Colorswatchring2", c.second);
    else
      EXPECT_EQ(dumps("Colorswatchring2").at(0).find("\"visible\":true"), std::string::npos)
          << c.name;
    // Index 1 is the dump made after Colorbutton6 was tapped, where neither ring may be visible.
    for (const char* ring : {"Colorswatchring", "Colorswatchring2"})
      EXPECT_EQ(dumps(ring).at(1).find("\"visible\":true"), std::string::npos) << c.name << ring;
  }
}

}  // namespace
