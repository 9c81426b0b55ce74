// Retries of the banner and the interstitial, and what a late retry does on the editor screen.
#include <gtest/gtest.h>

#include "run_app.h"

namespace {

// Drives the app through short scripts and checks what it reports: field values, the ordered list
// of ad calls, node dumps and log lines. Most tests go through this helper, which gives the run a
// scratch folder and a portrait window of 540 by 960, and deletes the folder before returning, so
// no saved consent reaches another test. Script waits move through the retry countdowns, and
// checks just before and at a tick pin down when a retry comes. The exit code is asserted first,
// so a failed run shows its errors instead of a list of mismatches.
AppRun run(const std::string& name, const std::string& script, const std::string& args = "") {
  auto dir = scratchDir("ads-" + name);
  auto r =
      runApp(script, "--size 540x960 --data-dir '" + (dir / "data").string() + "' " + args, dir);
  std::filesystem::remove_all(dir);
  return r;
}

// The counter starts at 2 after a refused question and drops by one every 1000. It reads 0 after
// two ticks and still does at 2999; the third tick at 3000 asks again, is refused and sets it back
// to 2. The banner is then made ready, and the next retry, 3000 later, shows it.
TEST(BannerRetry, CountsDownThreeTicksAndAsksAgain) {
  auto r = run("banner",
               "ads consent required\ntap optIn_Btn\nget cdsBanner\nwait 1000\n"
               "get cdsBanner\nwait 1000\nget cdsBanner\nwait 999\nget cdsBanner\n"
               "wait 1\nget cdsBanner\nads banner ready\nwait 3000\nget isBannerShown\n"
               "ads calls\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.outputs(),
            (std::vector<std::string>{
                field("cdsBanner", "2"), field("cdsBanner", "1"), field("cdsBanner", "0"),
                field("cdsBanner", "0"), field("cdsBanner", "2"), field("isBannerShown", "true"),
                "{\"adcalls\":[\"consent-query\",\"opt-in admob\",\"is-banner-ready\","
                "\"is-banner-ready\",\"is-banner-ready\",\"show-banner top\"]}"}));
  // Two refusals give two lines; the third question finds the banner ready and logs nothing.
  EXPECT_EQ(r.logs(), (std::vector<std::string>{"Banner Not Ready", "Banner Not Ready"}));
}

TEST(InterstitialRetry, ASecondPressResetsTheCountdownButKeepsTheRhythm) {
  // Ticks fall at 200, 400, 600, ... after the first press. The press at 300 resets the counter
  // to 2, so the retry comes on the third tick after it, at 800, not 900.
  auto r = run("second-press",
               "ads consent not-required\ntap Firstbutton\nwait 300\n"
               "tap Firstbutton\nget cds\nwait 100\nget cds\nwait 399\n"
               "ads calls\nwait 1\nads calls\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // Taken at 799: one question for each press and none yet from the countdown, though the tick at
  // 600 has brought the counter to 0.
  const std::string two =
      "{\"adcalls\":[\"consent-query\",\"is-interstitial-ready\",\"is-interstitial-ready\"]}";
  // Taken one step later, at 800, where the retry adds exactly one question.
  const std::string three =
      "{\"adcalls\":[\"consent-query\",\"is-interstitial-ready\",\"is-interstitial-ready\",\"is-"
      "interstitial-ready\"]}";
  EXPECT_EQ(r.outputs(),
            (std::vector<std::string>{field("cds", "2"), field("cds", "1"), two, three}));
  // One line for each refused question: two presses and one retry.
  EXPECT_EQ(r.logs(),
            (std::vector<std::string>{"Inters Not Ready", "Inters Not Ready", "Inters Not Ready"}));
}

// Opting in asks for the banner, and the press then arms an interstitial retry due after three
// ticks of 200. The opt-out comes before that, and the wait of 600 covers the moment it would have
// fired.
TEST(InterstitialRetry, AnOptOutMakesThePendingRetryDoNothing) {
  auto r = run("optout-retry",
               "ads consent required\ntap optIn_Btn\ntap Firstbutton\n"
               "tap privacyPolicyInGame_Btn\ntap optOut_Btn\nwait 600\n"
               "get zoomstate\ntap Firstbutton\nget zoomstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // The null shows that the retry did not enter the editor. The press after the opt-out enters it
  // at once.
  EXPECT_EQ(r.outputs(),
            (std::vector<std::string>{field("zoomstate", "null"), field("zoomstate", "1")}));
  // A single interstitial line shows that neither the lapsed retry nor the second press was
  // refused an ad again.
  EXPECT_EQ(r.logs(), (std::vector<std::string>{"Banner Not Ready", "Inters Not Ready"}));
}

TEST(InterstitialRetry, APendingRetryIsDroppedOnceTheEditorShows) {
  // The first press arms a retry; the second finds an ad ready and enters the editor. The
  // retry that would have come at 600 is dropped there: one full-screen ad, one relayout, and
  // no readiness question after the entry but the banner's.
  auto r = run("late-retry",
               "ads consent not-required\ntap Firstbutton\nwait 100\n"
               "ads interstitial ready\ntap Firstbutton\nwait 2000\nads calls\n"
               "get zoomstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // The single mode1 and eventcalled stand for the one relayout; a second entry would repeat them.
  EXPECT_EQ(r.logs(), (std::vector<std::string>{"Inters Not Ready", "Banner Not Ready", "mode1",
                                                "eventcalled"}));
  // The wait of 2000 runs past the dropped retry at 600 but ends before the banner's own retry,
  // three ticks of 1000 after entry, so the banner is asked about just once.
  EXPECT_EQ(r.line("{\"adcalls\""),
            "{\"adcalls\":[\"consent-query\",\"is-interstitial-ready\",\"is-interstitial-ready\","
            "\"show-interstitial\",\"is-banner-ready\"]}");
}

// With the banner ready, the first opt-in shows it without a countdown. The opt-out hides it, and
// the next opt-in has to ask and show again. The last opt-in happens while the banner is up, so it
// is passed to the service but brings no further readiness question or show call.
TEST(Banner, OptOutHidesItAndALaterOptInAsksAgain) {
  auto r = run("optout-banner",
               "ads consent required\nads banner ready\ntap optIn_Btn\n"
               "get isBannerShown\ntap privacyPolicyInGame_Btn\ntap optOut_Btn\n"
               "get isBannerShown\ntap privacyPolicyInGame_Btn\ntap optIn_Btn\n"
               "tap privacyPolicyInGame_Btn\ntap optIn_Btn\nads calls\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(
      r.outputs(),
      (std::vector<std::string>{
          field("isBannerShown", "true"), field("isBannerShown", "false"),
          "{\"adcalls\":[\"consent-query\",\"opt-in admob\",\"is-banner-ready\",\"show-banner "
          "top\","
          "\"opt-out\",\"hide-banner\",\"opt-in admob\",\"is-banner-ready\",\"show-banner top\","
          "\"opt-in admob\"]}"}));
}

// Calls runApp directly because the broken record must be in the data folder before the app
// starts, and the helper makes its folder itself. The app must still start, treat the consent as
// not picked and ask the service.
TEST(ConsentStore, ABrokenRecordReadsAsNoneAndIsKeptAside) {
  auto dir = scratchDir("bad-store");
  std::filesystem::create_directories(dir / "data");
  // The stream is a temporary, so it is closed and its bytes written by the end of this statement,
  // before the app reads the file.
  std::ofstream(dir / "data" / "PelloraGDPR.ini") << "\x01\x02 this is not a key file [[[";
  auto r = runApp("get consentPicked\nads calls\n", "--data-dir '" + (dir / "data").string() + "'",
                  dir / "run");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(r.has(field("consentPicked", "null")));
  EXPECT_TRUE(r.has("{\"adcalls\":[\"consent-query\"]}")) << "no record: the service is asked";
  int kept = 0;
  // rfind with position 0 tests for a prefix, so whatever follows "corrupt" in the name does not
  // matter. Exactly one such file may exist.
  for (const auto& e : std::filesystem::directory_iterator(dir / "data"))
    if (e.path().filename().string().rfind("PelloraGDPR.ini.corrupt", 0) == 0) ++kept;
  EXPECT_EQ(kept, 1);
  std::filesystem::remove_all(dir);
}

// Opting out first lets the press enter the editor with no ad in between, so the dumps show its
// starting state.
TEST(EditorStart, TheDollAndPanelsStartAsSetUp) {
  auto r = run("initial",
               "ads consent required\ntap optOut_Btn\ntap Firstbutton\n"
               "dump Bodyextra1\ndump Eyebrow\ndump Watermark\ndump Panels2color\n"
               "dump areyousurebox\ndump dialogBox\ndump Savepicbutton\n"
               "dump Savepicbuttonfalse\ndump Savepicbuttonlandscapefalse\n"
               "dump checkMark\ndump Mouth1\nget zoomstate\nget areyousure\n"
               "get shownomore1\nget shownomore3\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto has = [&](const char* node, const char* part) {
    // The closing quote is part of the search text, so Savepicbutton does not match the line of
    // Savepicbuttonfalse.
    auto l = r.line(std::string("{\"node\":\"") + node + "\"");
    EXPECT_NE(l.find(part), std::string::npos) << l;
  };
  // The comma after the number keeps page 2 from also matching 20 or 21.
  has("Bodyextra1", "\"page\":2,");
  // The tint lists four multipliers and then four offsets: Eyebrow starts with its three colour
  // channels lowered by 245 and its alpha unchanged, while Mouth1 below starts with a tint that
  // changes nothing.
  has("Eyebrow", "\"tint\":[1,1,1,1,-245,-245,-245,0]");
  has("Watermark", "\"visible\":false");
  has("Panels2color", "\"visible\":false");
  has("areyousurebox", "\"visible\":false");
  has("dialogBox", "\"visible\":false");
  has("Savepicbutton", "\"visible\":true");
  has("Savepicbuttonfalse", "\"visible\":false");
  has("Savepicbuttonlandscapefalse", "\"visible\":false");
  has("checkMark", "\"visible\":false");
  has("Mouth1", "\"page\":1,");
  has("Mouth1", "\"tint\":[1,1,1,1,0,0,0,0]");
  EXPECT_TRUE(r.has(field("zoomstate", "1")));
  EXPECT_TRUE(r.has(field("areyousure", "5")));
  EXPECT_TRUE(r.has(field("shownomore1", "1")));
  EXPECT_TRUE(r.has(field("shownomore3", "1")));
}

}  // namespace
