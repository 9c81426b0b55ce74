// Clear, Random items and Random colours through the real program: the confirmation box's
// state machine, "do not ask again" per action and per run, and what each action changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "run_app.h"
#include "slot_table.h"

namespace {

// Drives the built program with text scripts and checks the lines it prints. A test joins taps,
// `random` draws and dumps into a script; editor() puts the taps that lead to the editor in front
// and runs it in a scratch directory, and the small readers pick visibility, page and tint out of
// the dump lines. Scripts with several steps print `get areyousure` ahead of each step's dumps,
// because parts() cuts the output there. The numbers of a `random` line have to be in place before
// the tap that makes the action run, be it yes, dontshowagain or a press that acts at once.
const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";

// The directory is removed before the result is returned, so a test sees only what the run
// printed. A test that needs the program's files to outlast one run calls runApp itself.
AppRun editor(const std::string& name, const std::string& script,
              const std::string& size = "540x960") {
  auto dir = scratchDir("wholedoll-" + name);
  auto r = runApp(kToEditor + script, "--size " + size, dir);
  std::filesystem::remove_all(dir);
  return r;
}

// The dump line of a node, and its page (a slot's variant).
std::string dumpOf(const AppRun& r, const std::string& node, int nth = 0) {
  int seen = 0;
  // The order of the two conditions matters: seen goes up only for lines of this node, so nth
  // counts its dumps and not the output's lines.
  for (const auto& l : r.lines)
    if (l.rfind("{\"node\":\"" + node + "\"", 0) == 0 && seen++ == nth) return l;
  return {};
}
int pageOf(const AppRun& r, const std::string& node, int nth = 0) {
  return static_cast<int>(jsonField(dumpOf(r, node, nth), "page"));
}
bool shown(const AppRun& r, const std::string& node, int nth = 0) {
  return dumpOf(r, node, nth).find("\"visible\":true") != std::string::npos;
}
std::string tintOf(const AppRun& r, const std::string& node, int nth = 0) {
  const std::string l = dumpOf(r, node, nth);
  auto at = l.find("\"tint\":");
  // Skips the 7 characters of the key and keeps both brackets, so the text compares directly with
  // a literal such as "[1,1,1,1,0,0,0,0]".
  return at == std::string::npos ? "" : l.substr(at + 7, l.find(']', at) - at - 6);
}

// The output split at each `get areyousure`: one part per step of a script.
std::vector<AppRun> parts(const AppRun& r) {
  // Starts with one part for the output ahead of the first `get areyousure`, so n of them give n +
  // 1 parts and step 1 is at index 1. The areyousure line itself opens its part.
  std::vector<AppRun> out(1);
  for (const auto& l : r.lines) {
    if (l.rfind("{\"field\":\"areyousure\"", 0) == 0) out.emplace_back();
    out.back().lines.push_back(l);
  }
  return out;
}

// Variant counts as the art draws them, so the expectations follow the art.
int variantCount(const std::string& slot) {
  const char* art = std::getenv("DOLLMAKER_TEST_ART");
  std::ifstream in(art ? std::string(art) : std::string(DOLL_ART_DIR) + "/dollmaker.svg");
  std::stringstream s;
  s << in.rdbuf();
  std::smatch m;
  const std::string text = s.str();
  // Both attributes must stand in the same tag, id first, since [^>]* cannot run past the tag's
  // end. A slot with no page count has a single variant and gives 1, which also keeps the upper
  // bound of the later std::clamp from falling below its lower one.
  if (std::regex_search(text, m, std::regex("id=\"" + slot + "\"[^>]*doll:pages=\"([0-9]+)\"")))
    return std::stoi(m[1]);
  return 1;
}

// Clear is the action whose effect is easiest to see: the editor starts with Bodyextra1 on
// variant 2, and Clear sets it to 1.
struct BoxCase {
  const char* name;
  const char* script;
  // The action pressed last: 1 Clear, 2 Random items, 3 Random colours; 5 is the value before a
  // press. It stays after the box is answered or skipped.
  int areyousure;
  bool boxShown;
  bool cleared;
  // One character per action, in the same order: '1' while the action still asks, '2' once
  // dontshowagain was tapped for it. "211" therefore means that Clear alone acts at once.
  const char* flags;  // shownomore1..3
};

class ConfirmationBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ConfirmationBox, AnswersAsItsTableSays) {
  const BoxCase& c = GetParam();
  // The queries come after the row's whole script, so a row describes the state it ends in, not
  // the steps between. Each row is a run of its own and starts with all three flags at 1.
  auto r = editor(std::string("box-") + c.name,
                  std::string(c.script) +
                      "get areyousure\ndump areyousurebox\ndump Bodyextra1\n"
                      "get shownomore1\nget shownomore2\nget shownomore3\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(r.has(field("areyousure", std::to_string(c.areyousure))));
  EXPECT_EQ(shown(r, "areyousurebox"), c.boxShown);
  EXPECT_EQ(pageOf(r, "Bodyextra1"), c.cleared ? 1 : 2);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(r.has(field("shownomore" + std::to_string(i + 1), std::string(1, c.flags[i]))))
        << "shownomore" << i + 1;
}

// The "random" lines keep Random items from moving Bodyextra1 off 2 (row 17: 2/7 <= r < 3/7).
#define KEEP_BODYEXTRA1 "random 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0.3 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
// Where Random items really runs, a KEEP_BODYEXTRA1 line precedes the tap that sets it off: 0.3 *
// 7 is 2.1, which gives variant 2. Page 2 at the end then means that no Clear took place. Without
// that line the draw could move the slot and the row would say nothing about Clear.
INSTANTIATE_TEST_SUITE_P(
    Rows, ConfirmationBox,
    ::testing::Values(
        BoxCase{"start", "", 5, false, false, "111"},
        BoxCase{"hidden-ask", "tap Clearbutton\n", 1, true, false, "111"},
        BoxCase{"hidden-at-once",
                "tap Clearbutton\ntap dontshowagain\ntap Randomitembutton\n"
                "tap areyousureboxno\nwait 1\ntap Clearbutton\n",
                1, false, true, "211"},
        BoxCase{"shown-other-asks", "tap Clearbutton\ntap Randomitembutton\n", 2, true, false,
                "111"},
        BoxCase{"shown-other-at-once",
                "tap Randomitembutton\n" KEEP_BODYEXTRA1 "tap dontshowagain\ntap Clearbutton\n"
                "tap areyousureboxno\ntap Randomcolorbutton\n" KEEP_BODYEXTRA1
                "tap Randomitembutton\n",
                2, false, false, "121"},
        BoxCase{"shown-other-then-clear-at-once",
                "tap Clearbutton\ntap dontshowagain\ntap Randomitembutton\ntap Clearbutton\n", 1,
                false, true, "211"},
        BoxCase{"yes", "tap Clearbutton\ntap areyousureboxyes\n", 1, false, true, "111"},
        BoxCase{"dontshowagain", "tap Clearbutton\ntap dontshowagain\n", 1, false, true, "211"},
        BoxCase{"no", "tap Clearbutton\ntap areyousureboxno\n", 1, false, false, "111"},
        // Clear, then Random items while the box still shows, then yes: items, no clear.
        BoxCase{"last-press-wins",
                "tap Clearbutton\ntap Randomitembutton\n" KEEP_BODYEXTRA1 "tap areyousureboxyes\n",
                2, false, false, "111"},
        BoxCase{"colours-dontshowagain", "tap Randomcolorbutton\ntap dontshowagain\n", 3, false,
                false, "112"}),
    [](const auto& p) {
      std::string n = p.param.name;
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, so the
      // hyphens that read well in the table and in directory names are replaced here.
      for (auto& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

// Items is pressed while the colours' box still shows, and then answered with no; only Clear gets
// a yes. No draws are needed because neither random action runs, and Bodyextra1 on 1 shows that
// the wide bar's Clear reached the doll.
TEST(ConfirmationBox, BothToolBarsAskTheSameWay) {
  auto r =
      editor("landscape",
             "tap Randomcolorbuttonlandscape\nget areyousure\ndump areyousurebox\n"
             "tap Randomitembuttonlandscape\nget areyousure\ntap areyousureboxno\n"
             "tap Clearbuttonlandscape\nget areyousure\ntap areyousureboxyes\ndump Bodyextra1\n",
             "1280x800");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto outs = r.outputs();
  EXPECT_EQ(r.line("{\"field\":\"areyousure\""), field("areyousure", "3"));
  EXPECT_TRUE(shown(r, "areyousurebox"));
  EXPECT_TRUE(r.has(field("areyousure", "2")));
  EXPECT_TRUE(r.has(field("areyousure", "1")));
  EXPECT_EQ(pageOf(r, "Bodyextra1"), 1);
}

TEST(ConfirmationBox, DoNotAskAgainLastsForTheRunOnly) {
  // Both runs share this directory, and it is removed only after the second. That run's script
  // goes straight to Firstbutton without the consent taps, which works because the first run's
  // record is still there.
  auto dir = scratchDir("wholedoll-per-run");
  auto first =
      runApp(std::string(kToEditor) +
                 "tap Clearbutton\ntap dontshowagain\ntap Clearbutton\ndump areyousurebox\n"
                 "tap Randomitembutton\ndump areyousurebox\n",
             "--size 540x960", dir);
  // The second run keeps the consent record (the opt-out), nothing of the box.
  auto second = runApp(
      "tap Firstbutton\nwait 250\nget shownomore1\ntap Clearbutton\n"
      "dump areyousurebox\n",
      "--size 540x960", dir);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  EXPECT_FALSE(shown(first, "areyousurebox", 0)) << "Clear acts at once now";
  EXPECT_TRUE(shown(first, "areyousurebox", 1)) << "Random items still asks";
  EXPECT_TRUE(second.has(field("shownomore1", "1")));
  EXPECT_TRUE(shown(second, "areyousurebox")) << "a new run asks again";
}

// Every slot Clear resets, in its order.
const char* kCleared[] = {"Effect",
                          "Background2",
                          "Background3",
                          "Background4",
                          "Background2part2",
                          "Background3part2",
                          "Nose",
                          "Mouth1",
                          "Mouth2",
                          "Extra1",
                          "Extra2",
                          "Extra3",
                          "Extra4",
                          "Extra5",
                          "Extra6",
                          "Extra7",
                          "Eyebrow",
                          "Eye1",
                          "Eye2",
                          "Eye3",
                          "Skincolor",
                          "Skincolor2",
                          "Bodyextra1",
                          "Bodyextra2",
                          "Bodyextra2part2",
                          "Bodyextra3",
                          "Bodyextra3part2",
                          "Hairfront1",
                          "Hairfront2",
                          "Hairback1",
                          "Hairback2",
                          "Hairstrand1",
                          "Hairstrand2",
                          "Hairtail1",
                          "Hairtail2",
                          "Torso1",
                          "Torso2",
                          "Bottomwear1",
                          "Bottomwear2",
                          "Coat1",
                          "Coat2",
                          "Coat3",
                          "Shoe1",
                          "Shoe2",
                          "Bonusitem1",
                          "Bonusitem2",
                          "Bonusitem3",
                          "Bonusitem4",
                          "Bonusitem5",
                          "Bonusitem6"};

// Random items first moves the slots away from variant 1, so that the reset has something to undo.
// The first `get areyousure` follows the randomizing and the second follows Clear, so steps[1]
// holds the state before, including the zoomed Background, and steps[2] the state after.
TEST(ClearAction, ResetsEveryVariantAndTheEyebrowAndKeepsTheRest) {
  std::string script = "tap Randomitembuttonlandscape\nrandom";
  // One draw for each of the 30 rows. 0.97 * n rounds down to n - 1 for every n up to 33; the
  // eyes' 11 give 10.67, so 10, which is above the 8 where the eyebrow is hidden.
  for (int i = 0; i < 30; ++i)
    script += " 0.97";  // every row's last number; the eyes hide the eyebrow
  script += "\ntap areyousureboxyes\nget areyousure\n";
  for (auto s : kCleared) script += std::string("dump ") + s + "\n";
  // Zoomed in the wide layout, with the colour panel open there: Clear leaves both.
  script +=
      "tap zoombuttonlandscape\ndump Background\ntap Clearbuttonlandscape\n"
      "tap areyousureboxyes\nget areyousure\n";
  for (auto s : kCleared) script += std::string("dump ") + s + "\n";
  script +=
      "dump Background1\ndump Watermark\ndump Background\ndump Panels2color\n"
      "get zoomstate\n";
  auto r = editor("clear", script, "1280x800");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto steps = parts(r);
  ASSERT_EQ(steps.size(), 3u);
  const AppRun &before = steps[1], &after = steps[2];
  EXPECT_FALSE(shown(before, "Eyebrow")) << "randomized eyes of 10 hid the eyebrow";
  // Counts slots that were off variant 1 before Clear. Without this the loop could pass on a doll
  // that had been on variant 1 all along; more than 40 of the 50 slots must have moved.
  int changed = 0;
  for (auto s : kCleared) {
    changed += pageOf(before, s) != 1;
    EXPECT_EQ(pageOf(after, s), 1) << s;
  }
  EXPECT_GT(changed, 40) << "the random draw moved most slots off variant 1";
  EXPECT_TRUE(shown(after, "Eyebrow")) << "Clear shows the eyebrow again";
  // The first four numbers are multipliers, the last four offsets. Clear leaves the multipliers at
  // 1 and darkens by offset, so a channel of 255 comes out as 10; the eyebrow does not go back to
  // a plain untinted state.
  EXPECT_EQ(tintOf(after, "Eyebrow"), "[1,1,1,1,-245,-245,-245,0]");
  EXPECT_FALSE(shown(after, "Watermark"));
  EXPECT_EQ(pageOf(after, "Background1"), 1);
  EXPECT_EQ(dumpOf(before, "Background"), dumpOf(after, "Background")) << "the zoom stays";
  EXPECT_TRUE(shown(after, "Panels2color"));
  EXPECT_TRUE(after.has(field("zoomstate", "2")));
}

TEST(RandomItemsAction, EachRowTakesOneDrawWithItsOwnN) {
  struct Row {
    std::vector<std::string> slots;
    int n;
  };
  std::vector<Row> rows;
  // A row is a group of slots that share one draw. The rows' order is the order in which the
  // program takes its numbers, so a group added, dropped or moved in the table shifts every draw
  // after it.
  for (const slottable::Group& g : slottable::groups())
    if (g.dollN > 0) rows.push_back({g.slots, g.dollN});
  ASSERT_EQ(rows.size(), 30u);
  // Three draws per row: the row's highest number, its middle and 0; the eyes get 10, then 9
  // (both hide the eyebrow), then 0 (which shows it).
  struct Pass {
    const char* name;
    std::function<int(int n)> k;
  } passes[] = {{"high", [](int n) { return n - 1; }},
                {"middle", [](int n) { return n == 11 ? 9 : n / 2; }},
                {"zero", [](int) { return 0; }}};
  std::string script;
  for (const auto& p : passes) {
    script += "get areyousure\ntap Randomitembutton\nrandom";
    for (const auto& row : rows) {
      std::ostringstream d;
      // Aims at the middle of the band that gives k, so the six digits a stream prints cannot tip
      // it into the next one: k = 2 with n = 7 writes 0.357143, and times 7 that is 2.5.
      d << (p.k(row.n) + 0.5) / row.n;
      script += " " + d.str();
    }
    script += "\ntap areyousureboxyes\n";
    for (const auto& row : rows)
      for (auto s : row.slots) script += std::string("dump ") + s + "\n";
    script += "dump Watermark\ndump Background1\ndump Mouth2\n";
  }
  auto r = editor("items", script);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto steps = parts(r);
  ASSERT_EQ(steps.size(), 4u);
  for (int pass = 0; pass < 3; ++pass) {
    const AppRun& out = steps[pass + 1];
    for (const auto& row : rows)
      for (auto s : row.slots) {
        // Below 1 shows 1, above the slot's count its last variant.
        const int want = std::clamp(passes[pass].k(row.n), 1, variantCount(s));
        EXPECT_EQ(pageOf(out, s), want) << passes[pass].name << " " << s;
      }
    EXPECT_EQ(shown(out, "Eyebrow"), pass == 2)
        << passes[pass].name << ": eye draws above 8 hide the eyebrow, 0 to 8 show it";
    EXPECT_FALSE(shown(out, "Watermark"));
    EXPECT_EQ(pageOf(out, "Background1"), 1);
    EXPECT_TRUE(shown(out, "Mouth2")) << "no visibility but the eyebrow's changes";
  }
}

TEST(RandomColorsAction, EveryTargetGetsASwatchTintAndThePairsShareOne) {
  const char* targets[] = {"Background1",
                           "Effect",
                           "Background2",
                           "Background3",
                           "Background4",
                           "Mouth2",
                           "Eyebrow",
                           "Eye2",
                           "Eye3",
                           "Skincolor",
                           "Skincolor2",
                           "Nose",
                           "Bodyextra1",
                           "Bodyextra2",
                           "Bodyextra2part2",
                           "Bodyextra3",
                           "Bodyextra3part2",
                           "Hairfront1",
                           "Hairfront2",
                           "Hairback1",
                           "Hairback2",
                           "Hairstrand1",
                           "Hairstrand2",
                           "Hairtail1",
                           "Hairtail2",
                           "Torso1",
                           "Torso2",
                           "Bottomwear1",
                           "Bottomwear2",
                           "Coat1",
                           "Coat2",
                           "Coat3",
                           "Shoe1",
                           "Shoe2",
                           "Bonusitem1",
                           "Bonusitem2",
                           "Bonusitem3",
                           "Bonusitem4",
                           "Bonusitem5",
                           "Bonusitem6"};
  std::string script = "tap Randomcolorbutton\nrandom";
  // 38 draws serve the 40 targets, because Skincolor2 with Nose and Coat2 with Coat3 take one
  // each. As 7 and 38 have no common factor, i * 7 % 38 meets each value once, so no two draws are
  // equal: i = 6 gives 42 % 38 = 4, hence 4.5 / 38.
  for (int i = 0; i < 38; ++i) script += " " + std::to_string((i * 7 % 38 + 0.5) / 38);
  script += "\ntap areyousureboxyes\n";
  for (auto t : targets) script += std::string("dump ") + t + "\n";
  auto r = editor("colours", script);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  int changed = 0;
  // Has to come before the pattern check below, because an untinted "[1,1,1,1,0,0,0,0]" fits that
  // pattern too and an action that did nothing would pass it. The eyebrow is left out of the
  // count, as its tint can differ from the plain one without a swatch.
  for (auto t : targets)
    changed += std::string(t) != "Eyebrow" && tintOf(r, t) != "[1,1,1,1,0,0,0,0]";
  ASSERT_GT(changed, 0) << "Random colours left every target untinted";
  for (auto t : targets) {
    // A swatch tint: multipliers channel / 255, no offsets, alpha kept.
    std::string tint = tintOf(r, t);
    std::regex swatch(R"(\[([0-9.e-]+),([0-9.e-]+),([0-9.e-]+),1,0,0,0,0\])");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(tint, m, swatch)) << t << " " << tint;
    for (int ch = 1; ch <= 3; ++ch) {
      // A swatch channel is a whole number from 0 to 255, so the multiplier times 255 must land on
      // one: 0.4 gives 102.
      const double v = std::stod(m[ch]) * 255;
      EXPECT_NEAR(v, std::round(v), 1e-6) << t;
    }
  }
  EXPECT_EQ(tintOf(r, "Skincolor2"), tintOf(r, "Nose"));
  EXPECT_EQ(tintOf(r, "Coat2"), tintOf(r, "Coat3"));
  EXPECT_EQ(pageOf(r, "Bodyextra1"), 2) << "no variant changes";
}

}  // namespace
