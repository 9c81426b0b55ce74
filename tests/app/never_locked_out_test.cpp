// An offline device may have no ad service, or one that never answers and never has an ad
// ready: the start button still leads into the editor. Driven through the real program.
#include <gtest/gtest.h>

#include "run_app.h"

namespace {

struct LockoutCase {
  const char* name;
  const char* args;
  const char* record;  // the consent file an earlier run (or an editor) left; "" for none
  const char* script;
  std::vector<std::string> expected;  // every non-log output, in order; "~" marks a part
};

void PrintTo(const LockoutCase& c, std::ostream* os) { *os << c.name; }

class NeverLockedOut : public ::testing::TestWithParam<LockoutCase> {};

TEST_P(NeverLockedOut, Scenario) {
  const LockoutCase& c = GetParam();
  auto dir = scratchDir(std::string("lockout-") + c.name);
  std::filesystem::create_directories(dir / "data");
  if (*c.record) std::ofstream(dir / "data" / "PelloraGDPR.ini") << "[PelloraGDPR]\n" << c.record << "\n";
  auto r = runApp(c.script, std::string(c.args) + " --data-dir '" + (dir / "data").string() + "'",
                  dir / "run");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto out = r.outputs();
  ASSERT_EQ(out.size(), c.expected.size()) << ::testing::PrintToString(out);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (c.expected[i].rfind("~", 0) == 0)
      EXPECT_NE(out[i].find(c.expected[i].substr(1)), std::string::npos) << out[i];
    else
      EXPECT_EQ(out[i], c.expected[i]);
  }
  std::filesystem::remove_all(dir);
}

const std::string kOnStart = "~\"page\":1,";
const std::string kOnEditor = "~\"page\":2,";
std::string calls(const std::string& list) { return "{\"adcalls\":[" + list + "]}"; }
const std::string kQuery = "\"consent-query\"";
const std::string kIsReady = "\"is-interstitial-ready\"";

INSTANTIATE_TEST_SUITE_P(
    Table, NeverLockedOut,
    ::testing::Values(
        // The service never answers. A press at 1 s does nothing at once; when the 3 s since
        // the query run out, the editor comes, with no ad asked for.
        LockoutCase{"no_answer_press_at_1s", "", "",
                    "wait 1000\ntap Firstbutton\ndump AppRoot\nwait 1999\ndump AppRoot\nwait 1\n"
                    "dump AppRoot\nwait 3000\nads calls\nget startAds\n",
                    {kOnStart, kOnStart, kOnEditor, calls(kQuery), field("startAds", "false")}},
        // A press after the 3 s enters at once. The answer that comes later changes nothing,
        // and nothing is stored, so the next run asks again.
        LockoutCase{"no_answer_press_at_3100ms", "", "",
                    "wait 3100\ntap Firstbutton\ndump AppRoot\nwait 1000\nads consent not-required\n"
                    "ads banner ready\nwait 4000\nget startAds\nget consentPicked\nads calls\n",
                    {kOnEditor, field("startAds", "false"), field("consentPicked", "null"),
                     calls(kQuery)}},
        // An answer that comes after the 3 s but before any press is an answer like any other.
        LockoutCase{"late_answer_before_a_press", "", "",
                    "wait 3100\nads consent not-required\ntap Firstbutton\ndump AppRoot\nads calls\n",
                    {kOnStart, calls(kQuery + "," + kIsReady)}},
        // No service at all: the editor at once, whatever the record says.
        LockoutCase{"ads_none_no_record", "--ads none", "", "tap Firstbutton\ndump AppRoot\n", {kOnEditor}},
        LockoutCase{"ads_none_opted_in", "--ads none", "consentPicked=1",
                    "tap Firstbutton\ndump AppRoot\nget startAds\n",
                    {kOnEditor, field("startAds", "true")}},
        // Ads allowed but no interstitial ever ready: retries every 600 ms, then the editor
        // 3 s after the first press, and the banner is asked for.
        LockoutCase{"never_ready_consent_not_required", "", "",
                    "ads consent not-required\ntap Firstbutton\nwait 2999\ndump AppRoot\nwait 1\n"
                    "dump AppRoot\nads calls\n",
                    {kOnStart, kOnEditor,
                     calls(kQuery + "," + kIsReady + "," + kIsReady + "," + kIsReady + "," + kIsReady +
                           "," + kIsReady + ",\"is-banner-ready\"")}},
        // Opted in earlier, a banner ready: the 3 s count from the first press, not the second.
        LockoutCase{"never_ready_opted_in", "", "consentPicked=1",
                    "ads banner ready\ntap Firstbutton\nwait 1000\ntap Firstbutton\nwait 1999\n"
                    "dump AppRoot\nwait 1\ndump AppRoot\nget isBannerShown\n",
                    {kOnStart, kOnEditor, field("isBannerShown", "true")}},
        // The 3 s run out while the user answers the consent menu: the editor waits for the
        // answer, and a yes lets the next retry enter.
        LockoutCase{"never_ready_menu_open", "", "consentPicked=1",
                    "tap Firstbutton\nwait 500\ntap privacyPolicyInGame_Btn\nwait 3000\ndump AppRoot\n"
                    "tap optIn_Btn\nwait 99\ndump AppRoot\nwait 1\ndump AppRoot\n",
                    {kOnStart, kOnStart, kOnEditor}},
        // ... and after a no, the pending retry does nothing and the next press enters at once.
        LockoutCase{"never_ready_menu_open_no", "", "consentPicked=1",
                    "tap Firstbutton\nwait 500\ntap privacyPolicyInGame_Btn\nwait 3000\n"
                    "tap optOut_Btn\nwait 1000\ndump AppRoot\ntap Firstbutton\ndump AppRoot\n",
                    {kOnStart, kOnEditor}},
        // An edited record is no record: the question comes again and the answer replaces it.
        LockoutCase{"record_2_asks_again", "", "consentPicked=2",
                    "get consentPicked\nget GDPRRequired\ntap Firstbutton\ndump AppRoot\n"
                    "ads consent required\ndump GDPR_Menu\ntap optIn_Btn\nget consentPicked\nads calls\n",
                    {field("consentPicked", "2"), field("GDPRRequired", "false"), kOnStart,
                     "~\"node\":\"GDPR_Menu\",\"exists\":true,\"visible\":true,", field("consentPicked", "1"),
                     calls(kQuery + ",\"opt-in admob\",\"is-banner-ready\"")}},
        LockoutCase{"record_half_asks_again", "", "consentPicked=0.5",
                    "ads consent not-required\ntap Firstbutton\nget GDPRRequired\nads calls\n",
                    {field("GDPRRequired", "false"), calls(kQuery + "," + kIsReady)}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
