// The padlocks beside the category tabs through the real program: a locked category keeps
// every slot's variant, tint and shown flag through Random items and Random colours while the
// other categories change; its own page dice still work; `get locks` reads the locks.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "run_app.h"
#include "slot_table.h"

namespace {

const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";
const char* kMarker = "{\"field\":\"locks\"";

// The category whose pages change a slot, typed here from the tabs' pages.
int categoryOf(const std::string& slot) {
  static const std::vector<std::pair<std::string, int>> prefixes = {
      {"Nose", 1},      {"Mouth", 1},     {"Extra", 1},  {"Eye", 1},        {"Skincolor", 1},
      {"Bodyextra", 1}, {"Hair", 2},      {"Torso", 3},  {"Bottomwear", 3}, {"Coat", 3},
      {"Shoe", 3},      {"Bonusitem", 4}, {"Effect", 5}, {"Background", 5},
  };
  for (const auto& [p, k] : prefixes)
    if (slot.rfind(p, 0) == 0) return k;
  return 0;
}

std::vector<std::string> allSlots() {
  std::vector<std::string> out;
  for (const auto& g : slottable::groups())
    for (const auto& s : g.slots) out.push_back(s);
  return out;
}

std::string dumpAll() {
  std::string s;
  for (const auto& slot : allSlots()) s += "dump " + slot + "\n";
  return s;
}

// Each part of the output after a `get locks`: the locks read, then the slots' dump lines.
struct Part {
  std::string locks;
  std::map<std::string, std::string> slots;
};
std::vector<Part> parts(const AppRun& r) {
  std::vector<Part> out;
  for (const auto& l : r.lines) {
    if (l.rfind(kMarker, 0) == 0) {
      out.push_back({l.substr(l.find("\"value\":") + 8), {}});
      out.back().locks.pop_back();
    } else if (!out.empty() && l.rfind("{\"node\":\"", 0) == 0) {
      const auto end = l.find('"', 9);
      out.back().slots[l.substr(9, end - 9)] = l;
    }
  }
  return out;
}

// The categories with a slot that differs between two parts.
std::set<int> changed(const Part& a, const Part& b) {
  std::set<int> out;
  for (const auto& [slot, line] : a.slots)
    if (b.slots.at(slot) != line) out.insert(categoryOf(slot));
  return out;
}

struct Layout {
  const char* size;
  const char* lockPrefix;
  const char* suffix;  // of the tool bar's buttons
};

class CategoryLock : public ::testing::TestWithParam<std::tuple<Layout, int>> {};

TEST_P(CategoryLock, KeepsItsSlotsThroughBothDiceWhileTheOthersChange) {
  const auto& [layout, k] = GetParam();
  const std::string lock = layout.lockPrefix + std::to_string(k);
  const std::string sfx = layout.suffix;
  std::string script = "tap " + lock + "\nget locks\n" + dumpAll();
  // Twice each, so a draw that happens to give back a slot's look still leaves others changed.
  for (int i = 0; i < 2; ++i)
    script += "tap Randomitembutton" + sfx + "\ntap areyousureboxyes\ntap Randomcolorbutton" + sfx +
              "\ntap areyousureboxyes\n";
  script += "get locks\n" + dumpAll() + "tap " + lock + "\nget locks\n";
  const std::string dir = std::string("locks-") + layout.size + "-" + std::to_string(k);
  auto path = scratchDir(dir);
  auto r =
      runApp(kToEditor + script,
             std::string("--size ") + layout.size + " --seed " + std::to_string(4100 + k), path);
  std::filesystem::remove_all(path);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const auto p = parts(r);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].locks, "[" + std::to_string(k) + "]");
  EXPECT_EQ(p[2].locks, "[]");
  ASSERT_EQ(p[0].slots.size(), allSlots().size());
  const std::set<int> moved = changed(p[0], p[1]);
  EXPECT_FALSE(moved.count(k)) << "a slot of locked category " << k << " changed";
  for (const auto& [slot, line] : p[0].slots) {
    if (categoryOf(slot) == k) {
      EXPECT_EQ(p[1].slots.at(slot), line) << slot;
    }
  }
  for (int other = 1; other <= 5; ++other) {
    if (other != k) {
      EXPECT_TRUE(moved.count(other)) << "category " << other << " never changed";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    PortraitAndWide, CategoryLock,
    ::testing::Combine(::testing::Values(Layout{"540x960", "Categorylock", ""},
                                         Layout{"1280x800", "Categorylocklandscape", "landscape"}),
                       ::testing::Range(1, 6)));

// Several locks at once, read in order; each padlock shows its state; the face page's own
// dice still draws while the face is locked.
TEST(CategoryLocks, ShowTheirStateAndLeaveThePageDiceAlone) {
  const std::string script =
      "tap Categorylock4\ntap Categorylock1\nget locks\ndump Categorylock1locked\n"
      "dump Categorylock2locked\nrandom 0.99\ntap Cat1random1\ndump Nose\nresize 1280 800\n"
      "wait 300\ndump Categorylocklandscape1locked\ntap Categorylocklandscape4\nget locks\n";
  auto path = scratchDir("locks-state");
  auto r = runApp(kToEditor + script, "--size 540x960", path);
  std::filesystem::remove_all(path);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<std::string> locks, dumps;
  for (const auto& l : r.lines) {
    if (l.rfind(kMarker, 0) == 0) locks.push_back(l);
    if (l.rfind("{\"node\":", 0) == 0) dumps.push_back(l);
  }
  ASSERT_EQ(locks.size(), 2u);
  EXPECT_NE(locks[0].find("[1,4]"), std::string::npos) << locks[0];
  EXPECT_NE(locks[1].find("[1]"), std::string::npos) << locks[1];
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_NE(dumps[0].find("\"visible\":true"), std::string::npos) << dumps[0];
  EXPECT_NE(dumps[1].find("\"visible\":false"), std::string::npos) << dumps[1];
  // The draw 0.99 of 6 picks 5, the last of the nose's five looks (it starts on 1).
  EXPECT_EQ(jsonField(dumps[2], "page"), 5) << dumps[2];
  EXPECT_NE(dumps[3].find("\"visible\":true"), std::string::npos) << dumps[3];
}

}  // namespace
