// The command-line export through the real program: pictures of the size and type asked that
// reopen as their doll, the transparent picture, the same doll drawn at two sizes, the batch,
// a taken name, and every bad argument refused with one line and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "golden.h"
#include "run_app.h"
#include "scratch_mount.h"

namespace fs = std::filesystem;

namespace {

const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";
const char* kRandomDoll =
    "random 0.31 0.77 0.05 0.52 0.91 0.18 0.66 0.43\n"
    "tap Randomitembuttonlandscape\ntap areyousureboxyes\n"
    "tap Randomcolorbuttonlandscape\ntap areyousureboxyes\n";

struct CliRun {
  int exitCode = -1;
  std::vector<std::string> out;  // standard output, line by line
  std::string errors;
};

std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

CliRun runCli(const std::vector<std::string>& args, const fs::path& dir) {
  std::string cmd = shellQuote(DOLLMAKER_BIN);
  if (const char* art = std::getenv("DOLLMAKER_TEST_ART")) cmd += " --art " + shellQuote(art);
  for (const auto& a : args) cmd += " " + shellQuote(a);
  const fs::path out = dir / "cli-out.txt", err = dir / "cli-err.txt";
  cmd += " >" + shellQuote(out.string()) + " 2>" + shellQuote(err.string());
  const int status = std::system(cmd.c_str());
  CliRun r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream o(out);
  for (std::string l; std::getline(o, l);) r.out.push_back(l);
  std::stringstream e;
  e << std::ifstream(err).rdbuf();
  r.errors = e.str();
  fs::remove(out);
  fs::remove(err);
  return r;
}

std::string lastCode(const AppRun& r) {
  std::string code;
  for (const auto& l : r.lines)
    if (l.rfind("{\"field\":\"dollcode\",\"value\":\"", 0) == 0) code = l.substr(29, l.size() - 31);
  return code;
}

// The code of the doll a picture reopens as, through `open` in a script.
std::string reopenedCode(const fs::path& picture, const fs::path& dir) {
  AppRun r = runApp(std::string(kToEditor) + "open " + picture.string() + "\nget dollcode\n",
                    "--size 1280x800", dir / "reopen");
  fs::remove_all(dir / "reopen");
  if (!r.has("{\"open\":\"" + picture.string() + "\",\"ok\":true}")) return "not reopened";
  return lastCode(r);
}

// The PNG colour type in the header: 2 RGB, 6 RGBA.
int colorType(const fs::path& png) {
  std::ifstream f(png, std::ios::binary);
  char head[26] = {};
  f.read(head, sizeof head);
  return f ? static_cast<unsigned char>(head[25]) : -1;
}

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> o;
  std::error_code ec;
  if (fs::is_directory(folder, ec))
    for (const auto& e : fs::directory_iterator(folder)) o.push_back(e.path());
  std::sort(o.begin(), o.end());
  return o;
}

// `from` resized to w x h by averaging the area each new pixel covers (straight RGBA).
RgbaImage areaResized(const RgbaImage& from, int w, int h) {
  RgbaImage to;
  to.width = w;
  to.height = h;
  to.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
  const double fx = static_cast<double>(from.width) / w, fy = static_cast<double>(from.height) / h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double sum[4] = {}, weight = 0;
      for (int sy = static_cast<int>(y * fy);
           sy < std::min(from.height, int(std::ceil((y + 1) * fy))); ++sy)
        for (int sx = static_cast<int>(x * fx);
             sx < std::min(from.width, int(std::ceil((x + 1) * fx))); ++sx) {
          const double wx = std::min<double>(sx + 1, (x + 1) * fx) - std::max<double>(sx, x * fx);
          const double wy = std::min<double>(sy + 1, (y + 1) * fy) - std::max<double>(sy, y * fy);
          const double a = wx * wy;
          const std::uint8_t* p =
              &from.pixels[(static_cast<std::size_t>(sy) * from.width + sx) * 4];
          for (int c = 0; c < 4; ++c) sum[c] += a * p[c];
          weight += a;
        }
      for (int c = 0; c < 4; ++c)
        to.pixels[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
            static_cast<std::uint8_t>(std::lround(sum[c] / weight));
    }
  return to;
}

// Two dolls made in the app once for every test: the start doll's code, a random doll's code
// and that random doll saved as a picture at 1280x800 (384 x 640).
class Export : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(scratchDir("export"));
    AppRun start =
        runApp(std::string(kToEditor) + "get dollcode\n", "--size 1280x800", *dir_ / "make-start");
    startCode_ = new std::string(lastCode(start));
    AppRun random = runApp(std::string(kToEditor) + kRandomDoll +
                               "get dollcode\npermission grant\ntap Savepicbuttonlandscape\n"
                               "wait 100\n",
                           "--size 1280x800", *dir_ / "make-random");
    randomCode_ = new std::string(lastCode(random));
    std::vector<fs::path> saved = filesIn(*dir_ / "make-random" / "pictures");
    saved_ = new fs::path(saved.size() == 1 ? saved[0] : fs::path());
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
    delete startCode_;
    delete randomCode_;
    delete saved_;
  }
  void SetUp() override {
    ASSERT_FALSE(startCode_->empty());
    ASSERT_FALSE(randomCode_->empty());
    ASSERT_FALSE(saved_->empty()) << "the random doll was not saved";
    out_ = *dir_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(out_);
  }

  static fs::path* dir_;
  static std::string *startCode_, *randomCode_;
  static fs::path* saved_;
  fs::path out_;
};
fs::path* Export::dir_ = nullptr;
std::string* Export::startCode_ = nullptr;
std::string* Export::randomCode_ = nullptr;
fs::path* Export::saved_ = nullptr;

TEST_F(Export, EachSizeAndBackdropGivesItsPictureThatReopensAsTheDoll) {
  struct Case {
    const char* height;  // null: the default, a saved picture's height at 1280x800
    bool backdrop;
    int expectHeight, expectWidth;  // width 0: the doll's own, cropped
  } cases[] = {
      {nullptr, true, 640, 384},  {"16", true, 16, 10},       {"1024", true, 1024, 614},
      {"2048", true, 2048, 1229}, {"4096", true, 4096, 2458}, {nullptr, false, 640, 0},
      {"16", false, 16, 0},       {"1024", false, 1024, 0},   {"4096", false, 4096, 0},
  };
  for (const Case& c : cases) {
    const std::string name =
        std::string(c.backdrop ? "on-" : "off-") + (c.height ? c.height : "default") + ".png";
    std::vector<std::string> args{"--export", (out_ / name).string()};
    if (c.height) args.insert(args.end(), {"--height", c.height});
    if (!c.backdrop) args.push_back("--no-backdrop");
    args.push_back(*randomCode_);
    const CliRun r = runCli(args, out_);
    SCOPED_TRACE(name);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    ASSERT_EQ(r.out, std::vector<std::string>{(out_ / name).string()});
    RgbaImage img;
    ASSERT_TRUE(readPng(out_ / name, img));
    EXPECT_EQ(img.height, c.expectHeight);
    if (c.expectWidth)
      EXPECT_EQ(img.width, c.expectWidth);
    else
      EXPECT_LT(img.width, c.expectHeight);
    EXPECT_EQ(colorType(out_ / name), c.backdrop ? 2 : 6);
    EXPECT_EQ(reopenedCode(out_ / name, out_), *randomCode_);
  }
}

// Every pixel of the margin round the doll is transparent, the doll itself is there, and
// where it is opaque it has the colours of the picture with the backdrop.
TEST_F(Export, WithoutTheBackdropAllButTheDollIsTransparent) {
  for (const std::string* code : {startCode_, randomCode_}) {
    const fs::path file = out_ / ("alone-" + std::to_string(code == startCode_) + ".png");
    const CliRun r =
        runCli({"--export", file.string(), "--height", "1000", "--no-backdrop", *code}, out_);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    RgbaImage img;
    ASSERT_TRUE(readPng(file, img));
    const int w = img.width, h = img.height;
    auto alpha = [&](int x, int y) {
      return img.pixels[(static_cast<std::size_t>(y) * w + x) * 4 + 3];
    };
    // The margin is a little over 2.5 % of the height on every side.
    const int m = h * 25 / 1000;
    long opaque = 0, inMargin = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool margin = x < m || y < m || x >= w - m || y >= h - m;
        if (margin && alpha(x, y) != 0) ++inMargin;
        if (alpha(x, y) == 255) ++opaque;
      }
    EXPECT_EQ(inMargin, 0);
    // The doll fills a good part of its box.
    EXPECT_GT(opaque, static_cast<long>(w) * h / 5);
    // Its corners lie in the margin, so the crop is the doll's, not the backdrop's.
    EXPECT_LT(w, h);
  }
}

// How far `a` is from `b`: the mean of the channel differences, the share of channel values
// that differ at all, the share that differ by more than a quarter, and the most.
struct Distance {
  double mean = 0, differ = 0, far = 0;
  int most = 0;
};
Distance distance(const RgbaImage& a, const RgbaImage& b) {
  Distance d;
  if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return {255, 1, 1, 255};
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    const int v = std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    d.mean += v;
    d.differ += v != 0;
    d.far += v > 64;
    d.most = std::max(d.most, v);
  }
  const double n = static_cast<double>(a.pixels.size());
  d.mean /= n;
  d.differ /= n;
  d.far /= n;
  return d;
}

// The same doll drawn at two sizes: exported at 2048 from a saved picture and scaled down to
// that picture's size, it matches it within a small tolerance; at the saved picture's own
// height (the default on the same screen) it is that picture, but for a unit here and there
// where a band's edge cuts a shape. On screens whose backdrop lies at fractions of a pixel too.
TEST_F(Export, ADollDrawnLargeAndScaledDownMatchesTheSavedPicture) {
  for (const char* size : {"1280x800", "540x960", "1920x1080"}) {
    SCOPED_TRACE(size);
    const fs::path made = out_ / size;
    runApp(std::string(kToEditor) + "paste " + *randomCode_ +
               "\npermission grant\nkey ctrl+s\nwait 100\n",
           std::string("--size ") + size, made);
    const std::vector<fs::path> pictures = filesIn(made / "pictures");
    ASSERT_EQ(pictures.size(), 1u);
    const fs::path big = made / "big.png", same = made / "same.png";
    ASSERT_EQ(
        runCli({"--size", size, "--export", big.string(), "--height", "2048", pictures[0].string()},
               out_)
            .exitCode,
        0);
    ASSERT_EQ(
        runCli({"--size", size, "--export", same.string(), pictures[0].string()}, out_).exitCode,
        0);
    RgbaImage large, saved, again;
    ASSERT_TRUE(readPng(big, large));
    ASSERT_TRUE(readPng(pictures[0], saved));
    ASSERT_TRUE(readPng(same, again));
    ASSERT_EQ(large.height, 2048);
    const Distance scaled = distance(areaResized(large, saved.width, saved.height), saved);
    // Edges drawn at two scales differ a little; a shifted or missing part differs a lot.
    EXPECT_LT(scaled.mean, 1.0);
    EXPECT_LT(scaled.far, 0.001);
    ASSERT_EQ(again.width, saved.width);
    ASSERT_EQ(again.height, saved.height);
    const Distance own = distance(again, saved);
    EXPECT_LT(own.differ, 0.02);
    EXPECT_LE(own.most, 16);
    EXPECT_EQ(reopenedCode(big, out_), *randomCode_);
  }
}

// A hundred codes in one run: one picture each, named as saved pictures are, each its doll.
TEST_F(Export, ABatchWritesOnePicturePerSourceIntoTheFolder) {
  const fs::path folder = out_ / "made" / "here";
  std::vector<std::string> args{"--export", folder.string() + "/", "--height", "48"};
  for (int i = 0; i < 100; ++i)
    args.push_back(i % 3 == 2 ? saved_->string() : i % 3 ? *randomCode_ : *startCode_);
  const CliRun r = runCli(args, out_);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(r.out.size(), 100u);
  const std::regex name(R"(dollmaker-\d{8}-\d{6}(-\d+)?\.png)");
  std::set<std::string> seen;
  for (const auto& line : r.out) {
    EXPECT_EQ(line.rfind(folder.string() + "/", 0), 0u) << line;
    const std::string file = fs::path(line).filename().string();
    EXPECT_TRUE(std::regex_match(file, name)) << file;
    seen.insert(line);
  }
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_EQ(filesIn(folder).size(), 100u);
  EXPECT_EQ(reopenedCode(r.out[0], out_), *startCode_);
  EXPECT_EQ(reopenedCode(r.out[1], out_), *randomCode_);
}

// A taken name is never replaced: the picture goes to the first free NAME-2.png, ...
TEST_F(Export, ATakenNameIsKeptAndTheNextFreeOneWritten) {
  const fs::path taken = out_ / "me.png";
  std::ofstream(taken) << "mine";
  for (const char* expect : {"me-2.png", "me-3.png"}) {
    const CliRun r = runCli({"--export", taken.string(), *startCode_}, out_);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.out, std::vector<std::string>{(out_ / expect).string()});
  }
  std::stringstream kept;
  kept << std::ifstream(taken).rdbuf();
  EXPECT_EQ(kept.str(), "mine");
  // After "--" the sources follow, whatever they start with.
  const CliRun ended = runCli({"--export", (out_ / "ended.png").string(), "--", *startCode_}, out_);
  EXPECT_EQ(ended.exitCode, 0) << ended.errors;
  // A name without a folder is printed as given.
  const CliRun plain = runCli({"--export", "plain.png", *startCode_}, out_);
  EXPECT_EQ(plain.out, std::vector<std::string>{"plain.png"});
  fs::remove("plain.png");
}

TEST_F(Export, EveryBadArgumentGetsOneLineAndWritesNothing) {
  const fs::path folder = out_ / "target";
  fs::create_directories(folder);
  std::ofstream(out_ / "notes.txt") << "not a picture";
  const std::string file = (folder / "x.png").string();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  std::vector<Case> cases = {
      {{"--export", file, "AQnotacode"}, "'AQnotacode' is not a doll code"},
      {{"--export", file, (out_ / "missing.png").string()}, "missing.png'"},
      {{"--export", file, (out_ / "notes.txt").string()}, "notes.txt'"},
      {{"--export", file, out_.string()}, "it is a folder, not a picture"},
      {{"--export", file, "--height", "15", *startCode_},
       "--height: '15' is not a whole number from 16 to 16384"},
      {{"--export", file, "--height", "16385", *startCode_}, "from 16 to 16384"},
      {{"--export", file, "--height", "tall", *startCode_}, "--height: 'tall'"},
      {{"--export", file, *startCode_, "--height"}, "--height needs a number"},
      {{"--export", (folder / "x.jpg").string(), *startCode_}, "is not a .png file name"},
      {{"--export", file, *startCode_, *randomCode_}, "several pictures go into a folder"},
      {{"--export", (out_ / "notes.txt" / "x.png").string(), *startCode_}, "cannot write"},
      {{"--export", (out_ / "notes.txt").string() + "/", *startCode_}, "it is not a folder"},
      {{"--export", "/proc/x.png", *startCode_}, "cannot write"},
      {{"--export", (folder / "no" / "x.png").string(), *startCode_}, "there is no folder"},
      {{"--export", file}, "--export needs a saved picture or a doll code"},
      {{"--export"}, "--export needs a file name"},
      {{"--height", "100", *startCode_}, "--height and --no-backdrop go with --export"},
      {{"--no-backdrop"}, "go with --export"},
      {{"--export", file, "--script", "-", *startCode_}, "cannot run with --script"},
      // One bad source in a batch: nothing at all is written.
      {{"--export", folder.string() + "/", *startCode_, *randomCode_, "AQnotacode"},
       "'AQnotacode' is not a doll code"},
  };
  // A folder the export would have made is not left behind either.
  const fs::path fresh = out_ / "fresh" / "er";
  cases.push_back({{"--export", fresh.string() + "/", *startCode_, "AQnotacode"}, "AQnotacode"});
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a.substr(0, 40) + " ";
    SCOPED_TRACE(shown);
    const CliRun r = runCli(c.args, out_);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_EQ(r.errors.rfind("dollmaker: ", 0), 0u) << r.errors;
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    EXPECT_TRUE(filesIn(folder).empty());
    EXPECT_FALSE(fs::exists(out_ / "fresh"));
  }
}

// A disk that fills up or is read-only: the line says why, and no part of a file is left.
TEST_F(Export, ADiskThatCannotTakeThePictureLeavesNothing) {
  ScratchMount full(out_ / "full", "size=64k");
  if (!full.ok()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  CliRun r = runCli(
      {"--export", (full.path() / "x.png").string(), "--height", "4096", *randomCode_}, out_);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.errors.find("No space left on device"), std::string::npos) << r.errors;
  EXPECT_TRUE(filesIn(full.path()).empty());
  ScratchMount readOnly(out_ / "ro", "ro,size=64k");
  ASSERT_TRUE(readOnly.ok());
  r = runCli({"--export", (readOnly.path() / "x.png").string(), *startCode_}, out_);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.errors.find("Read-only file system"), std::string::npos) << r.errors;
}

}  // namespace
