// One item page of each of the categories 1 to 5 as drawn, with worn tiles marked and a button
// held down: a fault in the marks, the pressed look or the page drawing shows as pixels.
// `make goldens` writes them anew.
#include <gtest/gtest.h>

#include "golden.h"
#include "run_app.h"

namespace {

struct GoldenCase {
  const char* name;
  const char* script;  // ends with a press, so the capture shows the pressed look
};
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class ItemPagesGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ItemPagesGolden, LooksAsKept) {
  const GoldenCase& c = GetParam();
  auto dir = scratchDir(std::string("golden-items-") + c.name);
  const auto png = dir / "shot.png";
  auto r = runApp(std::string("ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n") +
                      c.script + "capture " + png.string() + "\n",
                  "--size 405x720", dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(compareWithGolden(png, std::string("items-") + c.name), "");
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Categories, ItemPagesGolden,
    ::testing::Values(
        GoldenCase{"face", "tap Nosebutton2\ntap Extrabutton3\npress Mouthbutton5\n"},
        GoldenCase{"hairfront", "tap Panelsbutton2\ntap Hairfrontbutton4\npress Cat2random1\n"},
        GoldenCase{"bottomwear",
                   "tap Panelsbutton3\ntap Category3button1\ntap Bottomwearbutton3\n"
                   "press Bottomwearswapbutton2\n"},
        GoldenCase{"bonus", "tap Panelsbutton4\ntap Bonusitembutton2\npress Bonusitem2button3\n"},
        GoldenCase{"effect", "tap Panelsbutton5\ntap Effectbutton3\npress Blankbackgroundbutton\n"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
