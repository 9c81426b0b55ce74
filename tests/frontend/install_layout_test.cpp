#include "frontend/install_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../platform/temp_folder.h"

namespace fs = std::filesystem;

namespace {

void touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "x";
}

struct Case {
  const char* name;
  const char* binary;  // under the temporary root; "" for a binary the system does not name
  const char* present;  // the file laid out under the root, or ""
  bool foundShipped;
};

class ShippedFile : public testing::TestWithParam<Case> {};

TEST_P(ShippedFile, PrefersTheTreeBesideTheBinary) {
  const Case& c = GetParam();
  TempFolder root("install-layout");
  if (*c.present) touch(root / c.present);
  fs::path binary = *c.binary ? fs::path(root / c.binary) : fs::path();
  std::string got = frontend::shippedFile(binary, "../share/dollmaker/dollmaker.svg", "/source/art.svg");
  if (c.foundShipped)
    EXPECT_EQ(got, fs::path(root / c.present).lexically_normal().string());
  else
    EXPECT_EQ(got, "/source/art.svg");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShippedFile,
    testing::Values(Case{"installed", "usr/bin/dollmaker", "usr/share/dollmaker/dollmaker.svg", true},
                    Case{"moved_elsewhere", "opt/x/bin/dollmaker", "opt/x/share/dollmaker/dollmaker.svg", true},
                    Case{"build_folder", "build/dollmaker", "", false},
                    Case{"other_tree_only", "a/bin/dollmaker", "b/share/dollmaker/dollmaker.svg", false},
                    // A folder of that name is not the art.
                    Case{"folder_not_file", "usr/bin/dollmaker", "usr/share/dollmaker/dollmaker.svg/x", false},
                    Case{"binary_unknown", "", "", false}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(RunningBinary, IsThisTestProgram) {
  fs::path self = frontend::runningBinary();
  EXPECT_TRUE(self.is_absolute());
  EXPECT_EQ(self.filename(), "test_frontend");
}

}  // namespace
