// The start screen's consent states and ad schedule, driven through the real program.
#include <gtest/gtest.h>

#include "run_app.h"

namespace {

struct StateCase {
  const char* name;
  const char* setup;      // script lines that reach the state
  int record;             // consent record stored by an earlier run: -1 none, 0, 1
  const char* startAds;
  const char* required;
  bool menuShown;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << "state " << c.name; }

class ConsentStates : public ::testing::TestWithParam<StateCase> {};

// States A to E: the flags and the menu as the record and the service's answer leave them.
TEST_P(ConsentStates, FlagsAndMenu) {
  const StateCase& c = GetParam();
  auto dir = scratchDir(std::string("state-") + c.name);
  if (c.record >= 0) {
    // An earlier run leaves the record through the menu.
    auto first = runApp(std::string("ads consent required\ntap ") +
                            (c.record == 1 ? "optIn_Btn" : "optOut_Btn") + "\n",
                        "--data-dir '" + (dir / "data").string() + "'", dir / "run1");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
  }
  std::string script = std::string(c.setup) +
                       "get startAds\nget GDPRRequired\ndump GDPR_Menu\nget consentPicked\n";
  auto r = runApp(script, "--data-dir '" + (dir / "data").string() + "'", dir / "run2");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(r.has(field("startAds", c.startAds))) << r.errors;
  EXPECT_TRUE(r.has(field("GDPRRequired", c.required)));
  EXPECT_NE(r.line("{\"node\":\"GDPR_Menu\"").find(c.menuShown ? "\"visible\":true" : "\"visible\":false"),
            std::string::npos);
  EXPECT_TRUE(r.has(field("consentPicked", c.record < 0 ? "null" : std::to_string(c.record))));
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    AtoE, ConsentStates,
    ::testing::Values(StateCase{"A", "", -1, "false", "false", false},
                      StateCase{"B", "ads consent required\n", -1, "false", "true", true},
                      StateCase{"C", "ads consent not-required\n", -1, "true", "false", false},
                      StateCase{"D", "", 0, "false", "true", false},
                      StateCase{"E", "", 1, "true", "true", false}),
    [](const auto& p) { return std::string(p.param.name); });

struct ButtonCase {
  const char* name;
  int record;
  const char* setup;
  const char* script;
  std::vector<std::string> expected;  // every non-log output, in order
  std::vector<std::string> logs;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class StartButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(StartButtons, Behave) {
  const ButtonCase& c = GetParam();
  auto dir = scratchDir(std::string("buttons-") + c.name);
  std::string data = "--data-dir '" + (dir / "data").string() + "'";
  if (c.record >= 0) {
    auto first = runApp(std::string("ads consent required\ntap ") +
                            (c.record == 1 ? "optIn_Btn" : "optOut_Btn") + "\n",
                        data, dir / "run1");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
  }
  auto r = runApp(std::string(c.setup) + c.script, data, dir / "run2");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto out = r.outputs();
  ASSERT_EQ(out.size(), c.expected.size()) << ::testing::PrintToString(out);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // "~" marks a part of the line; anything else is the whole line.
    if (c.expected[i].rfind("~", 0) == 0)
      EXPECT_NE(out[i].find(c.expected[i].substr(1)), std::string::npos) << out[i];
    else
      EXPECT_EQ(out[i], c.expected[i]);
  }
  EXPECT_EQ(r.logs(), c.logs);
  std::filesystem::remove_all(dir);
}

const std::string kPolicy = "[\"https://www.pellora.example/privacy-policy-apps/\"]";

INSTANTIATE_TEST_SUITE_P(
    Table, StartButtons,
    ::testing::Values(
        // Waiting for the service: the start button does nothing, privacy opens the page.
        ButtonCase{"A_start", -1, "", "tap Firstbutton\ndump AppRoot\nads calls\n",
                   {"~\"page\":1,\"index\":0,",
                    "{\"adcalls\":[\"consent-query\"]}"},
                   {}},
        ButtonCase{"A_privacy", -1, "", "tap privacyPolicyInGame_Btn\nget openedUrls\n",
                   {"{\"field\":\"openedUrls\",\"value\":" + kPolicy + "}"}, {}},
        ButtonCase{"B_privacy", -1, "ads consent required\ntap privacyPolicy_Btn\n",
                   "get openedUrls\n",
                   {"{\"field\":\"openedUrls\",\"value\":" + kPolicy + "}"}, {}},
        // Consent not required: the interstitial path, which retries while none is ready.
        ButtonCase{"C_start_not_ready", -1, "ads consent not-required\n",
                   "tap Firstbutton\nget cds\nwait 200\nget cds\nwait 200\nget cds\nwait 200\n"
                   "get cds\nads calls\n",
                   {field("cds", "2"), field("cds", "1"), field("cds", "0"), field("cds", "2"),
                    "{\"adcalls\":[\"consent-query\",\"is-interstitial-ready\","
                    "\"is-interstitial-ready\"]}"},
                   {"Inters Not Ready", "Inters Not Ready"}},
        ButtonCase{"C_privacy", -1, "ads consent not-required\n",
                   "tap privacyPolicyInGame_Btn\nget openedUrls\n",
                   {"{\"field\":\"openedUrls\",\"value\":" + kPolicy + "}"}, {}},
        // Opted out: the editor at once, no ad and no banner.
        ButtonCase{"D_start", 0, "", "tap Firstbutton\nget zoomstate\nads calls\n",
                   {field("zoomstate", "1"), "{\"adcalls\":[]}"}, {}},
        ButtonCase{"D_privacy", 0, "", "tap privacyPolicyInGame_Btn\ndump GDPR_Menu\n",
                   {"~\"node\":\"GDPR_Menu\",\"exists\":true,\"visible\":true,"}, {}},
        // Opted in with an interstitial ready: ad, editor, banner.
        ButtonCase{"E_start_ready", 1, "ads interstitial ready\nads banner ready\n",
                   "tap Firstbutton\nget zoomstate\nget isBannerShown\nads calls\n",
                   {field("zoomstate", "1"), field("isBannerShown", "true"),
                    "{\"adcalls\":[\"is-interstitial-ready\",\"show-interstitial\","
                    "\"is-banner-ready\",\"show-banner top\"]}"},
                   {}}),
    [](const auto& p) { return std::string(p.param.name); });

// While the question is asked, a dimmed backdrop over the whole screen takes the taps meant
// for the start screen: nothing behind the menu reacts, however long the user taps.
TEST(ConsentMenu, ItsBackdropTakesTheStartScreensTaps) {
  for (auto [w, h] : {std::pair{540, 960}, {1280, 800}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    auto dir = scratchDir("backdrop-" + size);
    auto where = runApp("locate Firstbutton\nlocate Linkbutton2\nlocate privacyPolicyInGame_Btn\n",
                        "--size " + size, dir / "locate");
    ASSERT_EQ(where.exitCode, 0) << where.errors;
    std::vector<std::string> taps;
    for (const auto& l : where.outputs())
      taps.push_back("tap " + std::to_string(jsonField(l, "screenX")) + " " +
                     std::to_string(jsonField(l, "screenY")) + "\n");
    ASSERT_EQ(taps.size(), 3u);

    auto r = runApp("ads consent required\nwait 1\ndump GDPR_Backdrop\n" + taps[0] + taps[1] + taps[2] +
                        "wait 4000\ndump AppRoot\nget openedUrls\nads calls\ntap optOut_Btn\n"
                        "dump GDPR_Backdrop\n" + taps[0] + "dump AppRoot\n",
                    "--size " + size, dir / "run");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    auto out = r.outputs();
    ASSERT_EQ(out.size(), 6u) << ::testing::PrintToString(out);
    EXPECT_NE(out[0].find("\"visible\":true,\"x\":0,\"y\":0,"), std::string::npos) << out[0];
    EXPECT_DOUBLE_EQ(jsonField(out[0], "width"), w);
    EXPECT_DOUBLE_EQ(jsonField(out[0], "height"), h);
    EXPECT_NE(out[1].find("\"page\":1,"), std::string::npos) << out[1];
    EXPECT_EQ(out[2], field("openedUrls", "[]"));
    EXPECT_EQ(out[3], "{\"adcalls\":[\"consent-query\"]}");
    // Answered: the backdrop goes with the menu, and the start button is reachable again.
    EXPECT_NE(out[4].find("\"visible\":false"), std::string::npos) << out[4];
    EXPECT_NE(out[5].find("\"page\":2,"), std::string::npos) << out[5];
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
