// The zoom through the real program: twice the relayout's size, grown down and sideways from
// the banner strip, and exactly back; the save buttons' disabled looks; the relayout ends it.
#include <gtest/gtest.h>

#include <cmath>

#include "golden.h"
#include "run_app.h"

namespace {

// Runs scripts against the real program and compares printed states of the doll, the banner strip
// and the save buttons before, during and after a zoom. dumpState() writes one block of queries,
// and snapshots() turns each block of output back into a Snapshot, so a test reads its script's
// steps by index. This prefix ends without a wait: the tests add their own, 250 to get past the
// first relayout or 50 to act ahead of it. Expected placements come from the same run's normal
// state or from a second run that did not zoom.
const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\n";

AppRun editor(const std::string& name, const std::string& script, const std::string& size) {
  auto dir = scratchDir("zoom-" + name);
  auto r = runApp(kToEditor + script, "--size " + size, dir);
  std::filesystem::remove_all(dir);
  return r;
}

const char* kDumped[] = {"Background",
                         "Character",
                         "Banneradspace",
                         "Savepicbutton",
                         "Savepicbuttonfalse",
                         "Savepicbuttonlandscape",
                         "Savepicbuttonlandscapefalse"};

// The zoomstate query must stay first, because snapshots() opens a new Snapshot at its output line
// and files the node lines that follow under it.
std::string dumpState() {
  std::string s = "get zoomstate\n";
  for (auto n : kDumped) s += std::string("dump ") + n + "\n";
  return s;
}

// One snapshot per dumpState(), in order.
struct Snapshot {
  std::string zoomstate;
  // Whole dump lines by node name, so two states can be compared as text. Only nodes listed in
  // kDumped are present; at() throws for any other name.
  std::map<std::string, std::string> lines;
  double num(const std::string& node, const std::string& key) const {
    return jsonField(lines.at(node), key);
  }
  bool shown(const std::string& node) const {
    return lines.at(node).find("\"visible\":true") != std::string::npos;
  }
};

std::vector<Snapshot> snapshots(const AppRun& r) {
  std::vector<Snapshot> out;
  for (const auto& l : r.outputs()) {
    if (l.rfind("{\"field\":\"zoomstate\"", 0) == 0) {
      out.emplace_back();
      // Takes what lies between the key's 8 characters and the closing brace, the line's last
      // character: a line ending in "value":2} gives "2".
      out.back().zoomstate =
          l.substr(l.find("\"value\":") + 8, l.size() - l.find("\"value\":") - 9);
    } else if (!out.empty() && l.rfind("{\"node\":\"", 0) == 0) {
      // The name starts after the 9 characters of {"node":" and runs to the next quote. Node lines
      // ahead of the first zoomstate line are dropped by the condition above.
      out.back().lines[l.substr(9, l.find('"', 9) - 9)] = l;
    }
  }
  return out;
}

// Checks the buttons of both tool bars whatever the layout, since each node's own visible flag is
// dumped. The live button and its disabled look must be exact opposites.
void expectSaveLooks(const Snapshot& s, bool zoomed, const std::string& where) {
  EXPECT_EQ(s.shown("Savepicbutton"), !zoomed) << where;
  EXPECT_EQ(s.shown("Savepicbuttonlandscape"), !zoomed) << where;
  EXPECT_EQ(s.shown("Savepicbuttonfalse"), zoomed) << where;
  EXPECT_EQ(s.shown("Savepicbuttonlandscapefalse"), zoomed) << where;
}

struct LayoutCase {
  const char* name;
  const char* size;
  // The width in size once more, as a number for the centring sum; the two must agree.
  int w;
  bool wide;
  const char* button;
};

class ZoomInEachLayout : public ::testing::TestWithParam<LayoutCase> {};

// Three presses and four states: normal, zoomed, back and zoomed again. The last shows that
// returning leaves nothing behind that would alter the next zoom.
TEST_P(ZoomInEachLayout, DoublesFromTheBannerAndComesBackExactly) {
  const LayoutCase& c = GetParam();
  const std::string tap = std::string("tap ") + c.button + "\n";
  auto r =
      editor(c.name,
             "wait 250\n" + dumpState() + tap + dumpState() + tap + dumpState() + tap + dumpState(),
             c.size);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto s = snapshots(r);
  ASSERT_EQ(s.size(), 4u);
  const Snapshot &normal = s[0], &in = s[1], &out = s[2], &again = s[3];
  EXPECT_EQ(normal.zoomstate, "1");
  EXPECT_EQ(in.zoomstate, "2");
  EXPECT_EQ(out.zoomstate, "1");
  EXPECT_EQ(again.zoomstate, "2");

  EXPECT_DOUBLE_EQ(in.num("Background", "scaleY"), 2 * normal.num("Background", "scaleY"));
  EXPECT_DOUBLE_EQ(in.num("Background", "scaleX"), in.num("Background", "scaleY"));
  const double width = in.num("Background", "width");
  // The doll is centred on the whole width, or in the wide layout on its left half. At 1280 the
  // left half is 640 and the centre 320; at 540 the centre is 270, and a doll 600 wide would start
  // at x = -30.
  EXPECT_NEAR(in.num("Background", "x"), c.wide ? (c.w / 2.0 - width) / 2 : (c.w - width) / 2, 1e-9)
      << (c.wide ? "centred on a quarter of the width" : "centred across the screen");
  EXPECT_DOUBLE_EQ(in.num("Background", "y"), normal.num("Banneradspace", "height"));
  for (auto key : {"x", "y", "scaleX", "scaleY"})
    EXPECT_DOUBLE_EQ(in.num("Character", key), in.num("Background", key)) << key;
  expectSaveLooks(normal, false, "before");
  expectSaveLooks(in, true, "zoomed");
  expectSaveLooks(out, false, "back");

  // Back out: the very numbers the relayout gave.
  for (auto n : {"Background", "Character"}) EXPECT_EQ(out.lines.at(n), normal.lines.at(n)) << n;
  EXPECT_EQ(again.lines.at("Background"), in.lines.at("Background"));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ZoomInEachLayout,
    ::testing::Values(LayoutCase{"portrait", "540x960", 540, false, "zoombutton"},
                      LayoutCase{"middle", "800x1000", 800, false, "zoombutton"},
                      LayoutCase{"wide", "1280x800", 1280, true, "zoombuttonlandscape"},
                      LayoutCase{"tall", "1080x1920", 1080, false, "zoombutton"}),
    [](const auto& p) { return std::string(p.param.name); });

// The waits of 50 and 200 add up to the 250 of the reference run, which is not zoomed. The press
// falls before the relayout and the last dump after it, so equal lines mean that the early zoom
// left no trace in the final placement.
TEST(Zoom, BeforeTheFirstRelayoutDoublesTheArtsPlacementAndTheRelayoutEndsIt) {
  auto r = editor(
      "early",
      "wait 50\n" + dumpState() + "tap zoombutton\n" + dumpState() + "wait 200\n" + dumpState(),
      "540x960");
  auto later = editor("early-ref", "wait 250\n" + dumpState(), "540x960");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto s = snapshots(r);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[1].zoomstate, "2");
  EXPECT_DOUBLE_EQ(s[1].num("Background", "scaleY"), 2 * s[0].num("Background", "scaleY"));
  EXPECT_DOUBLE_EQ(s[1].num("Character", "scaleY"), 2 * s[0].num("Character", "scaleY"));
  EXPECT_EQ(s[2].zoomstate, "1");
  expectSaveLooks(s[2], false, "after the relayout");
  auto ref = snapshots(later);
  ASSERT_EQ(ref.size(), 1u);
  for (auto n : {"Background", "Character"}) EXPECT_EQ(s[2].lines.at(n), ref[0].lines.at(n)) << n;
}

// The reference run is resized in the same way without a zoom. Its lines tell whether the resize
// worked from the normal size and not from the doubled one.
TEST(Zoom, AResizeWhileZoomedGivesTheNormalSizeAndTheNextPressZoomsAgain) {
  auto r = editor(
      "resize",
      "wait 250\ntap zoombutton\nresize 600 900\n" + dumpState() + "tap zoombutton\n" + dumpState(),
      "540x960");
  auto ref = editor("resize-ref", "wait 250\nresize 600 900\n" + dumpState(), "540x960");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto s = snapshots(r), base = snapshots(ref);
  ASSERT_EQ(s.size(), 2u);
  ASSERT_EQ(base.size(), 1u);
  EXPECT_EQ(s[0].zoomstate, "1");
  expectSaveLooks(s[0], false, "after the resize");
  for (auto n : {"Background", "Character"}) EXPECT_EQ(s[0].lines.at(n), base[0].lines.at(n)) << n;
  EXPECT_EQ(s[1].zoomstate, "2");
  EXPECT_DOUBLE_EQ(s[1].num("Background", "scaleY"), 2 * s[0].num("Background", "scaleY"));
}

// The capture right after the tap shows the doll drawn at the new scale, not a stand-in:
// the same picture as one taken after time has passed.
TEST(Zoom, CaptureAfterTheTapIsTheCrispPicture) {
  auto dir = scratchDir("zoom-capture");
  auto r = runApp(std::string(kToEditor) + "wait 250\ntap zoombutton\ncapture " +
                      (dir / "now.png").string() + "\n",
                  "--size 540x960", dir);
  // The second run has a directory of its own, so it starts from the same blank state as the first
  // and needs the same consent taps. Both pictures still go into dir.
  auto r2 = runApp(std::string(kToEditor) + "wait 250\ntap zoombutton\nwait 500\ncapture " +
                       (dir / "later.png").string() + "\n",
                   "--size 540x960", dir / "b");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(r2.exitCode, 0) << r2.errors;
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string now = read(dir / "now.png"), later = read(dir / "later.png");
  std::filesystem::remove_all(dir);
  // A file that cannot be opened reads as an empty string, so without this check two absent
  // captures would count as equal.
  EXPECT_FALSE(now.empty());
  EXPECT_EQ(now, later);
}

// The zoom buttons of both bars show "-" while zoomed and "+" otherwise, whichever bar was
// tapped; a relayout, which ends the zoom, brings the "+" back. Seen on the screen too: the
// button's pixels change and change back.
TEST(ZoomScenarios, BothButtonsShowMinusWhileZoomed) {
  struct Case {
    const char* size;
    const char* tap;
  } cases[] = {{"540x960", "zoombutton"}, {"1280x800", "zoombuttonlandscape"}};
  for (const Case& c : cases) {
    auto dir = scratchDir(std::string("zoom-look-") + c.size);
    const std::string look = "dump zoombuttonminus\ndump zoombuttonlandscapeminus\n";
    auto shot = [&](int i) {
      return "capture " + (dir / (std::to_string(i) + ".png")).string() + "\n";
    };
    // The fourth tap zooms in again so that the resize has a zoom to end. For 1280x800 that resize
    // also moves from the wide layout to the narrow one.
    auto r = runApp(std::string(kToEditor) + "wait 250\n" + look + shot(0) + "tap " + c.tap + "\n" +
                        look + shot(1) + "tap " + c.tap + "\n" + look + shot(2) + "tap " + c.tap +
                        "\nresize 800 1000\nwait 250\n" + look,
                    std::string("--size ") + c.size, dir);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    std::vector<bool> shown;
    for (const auto& l : r.lines)
      if (l.find("minus\",\"exists\":true") != std::string::npos)
        shown.push_back(l.find("\"visible\":true") != std::string::npos);
    const std::vector<bool> want = {false, false, true, true, false, false, false, false};
    EXPECT_EQ(shown, want) << c.size;
    std::vector<std::vector<std::uint8_t>> px;
    for (int i = 0; i < 3; ++i) {
      RgbaImage img;
      ASSERT_TRUE(readPng(dir / (std::to_string(i) + ".png"), img));
      px.push_back(img.pixels);
    }
    EXPECT_NE(px[0], px[1]) << c.size;
    EXPECT_EQ(px[0], px[2]) << c.size << ": zoomed out, the screen is as before";
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
