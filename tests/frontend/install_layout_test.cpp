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
  const char* binary;   // under the temporary root; "" for a binary the system does not name
  const char* present;  // the file laid out under the root, or ""
  bool foundShipped;    // else the fallback
};

class ShippedFile : public testing::TestWithParam<Case> {};

TEST_P(ShippedFile, LooksBesideTheBinaryThenAtTheFallback) {
  const Case& c = GetParam();
  TempFolder root("install-layout");
  if (*c.present) touch(root / c.present);
  touch(root / "source/art/dollmaker.svg");
  fs::path binary = *c.binary ? fs::path(root / c.binary) : fs::path();
  const fs::path relative = "../share/dollmaker/dollmaker.svg";
  const fs::path fallback = root / "source/art/dollmaker.svg";
  std::string got = frontend::shippedFile(binary, relative, fallback);
  if (c.foundShipped) {
    EXPECT_EQ(got, fs::path(root / c.present).lexically_normal().string());
  } else {
    EXPECT_EQ(got, fallback.string());
    // Without a fallback nothing outside the binary's own tree is ever taken.
    EXPECT_NE(frontend::shippedFile(binary, relative, fs::path()), fallback.string());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShippedFile,
    testing::Values(
        Case{"installed", "usr/bin/dollmaker", "usr/share/dollmaker/dollmaker.svg", true},
        Case{"moved_elsewhere", "opt/x/bin/dollmaker", "opt/x/share/dollmaker/dollmaker.svg", true},
        Case{"build_folder", "build/dollmaker", "", false},
        Case{"other_tree_only", "a/bin/dollmaker", "b/share/dollmaker/dollmaker.svg", false},
        // A folder of that name is not the art.
        Case{"folder_not_file", "usr/bin/dollmaker", "usr/share/dollmaker/dollmaker.svg/x", false},
        Case{"binary_unknown", "", "", false}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(ShippedFile, WithNoFallbackNamesWhereItLooked) {
  TempFolder tmp("install-layout");
  const fs::path root = tmp.path();
  fs::path binary = root / "copy/dollmaker";
  EXPECT_EQ(frontend::shippedFile(binary, "../share/dollmaker/dollmaker.svg", ""),
            (root / "share/dollmaker/dollmaker.svg").lexically_normal().string());
  EXPECT_EQ(frontend::shippedFile(binary, "../share/dollmaker/dollmaker.svg", root / "missing.svg"),
            (root / "share/dollmaker/dollmaker.svg").lexically_normal().string());
}

// Only a binary beside the build's marker has a source tree; a copy of it elsewhere has none.
TEST(SourceTreeOf, OnlyFromTheMarkerBesideTheBinary) {
  TempFolder tmp("install-layout");
  const fs::path root = tmp.path();
  fs::create_directories(root / "build");
  fs::create_directories(root / "copy");
  std::ofstream(root / "build" / frontend::kSourceTreeMarker) << "/the/source\n";
  EXPECT_EQ(frontend::sourceTreeOf(root / "build/dollmaker"), fs::path("/the/source"));
  EXPECT_EQ(frontend::sourceTreeOf(root / "copy/dollmaker"), fs::path());
  EXPECT_EQ(frontend::sourceTreeOf(fs::path()), fs::path());
  // A marker that names no absolute folder counts as none.
  std::ofstream(root / "copy" / frontend::kSourceTreeMarker) << "relative/source\n";
  EXPECT_EQ(frontend::sourceTreeOf(root / "copy/dollmaker"), fs::path());
}

// The binary this build made has its marker, and it names the tree its art comes from.
TEST(SourceTreeOf, TheBuildMarksItsOwnFolder) {
  fs::path tree = frontend::sourceTreeOf(DOLLMAKER_BIN);
  EXPECT_TRUE(fs::is_regular_file(tree / "art/dollmaker.svg")) << tree;
}

TEST(RunningBinary, IsThisTestProgram) {
  fs::path self = frontend::runningBinary();
  EXPECT_TRUE(self.is_absolute());
  EXPECT_EQ(self.filename(), "test_frontend");
}

}  // namespace
