#include <gtest/gtest.h>
#include <png.h>

#include "scratch_mount.h"
#include "temp_folder.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/event_loop.h"
#include "platform/desktop/desktop_photo_library.h"
#include "platform/desktop/desktop_picture_file.h"
#include "platform/desktop/desktop_png_encoder.h"

namespace fs = std::filesystem;

namespace {

// "dollmaker-YYYYMMDD-HHMMSS.png", or with "-N" before ".png".
bool isDatedName(const std::string& file) {
  // The shortest match is the 10-character head, 15 characters of stamp and ".png", hence the 19.
  // Checking the size first keeps the substr calls inside the string. Only digit places are
  // checked, so a month of 99 would pass.
  const std::string head = "dollmaker-";
  if (file.rfind(head, 0) != 0 || file.size() < head.size() + 19) return false;
  std::string stamp = file.substr(head.size(), 15);
  for (std::size_t i = 0; i < stamp.size(); ++i)
    if (i == 8 ? stamp[i] != '-' : !isdigit(static_cast<unsigned char>(stamp[i]))) return false;
  std::string rest = file.substr(head.size() + 15);
  if (rest == ".png") return true;
  // The shortest numbered tail is "-2.png", six characters. For "-12.png" the size is 7, so
  // substr(1, 2) leaves "12", which has to be digits alone.
  if (rest.size() < 6 || rest[0] != '-' || rest.substr(rest.size() - 4) != ".png") return false;
  std::string n = rest.substr(1, rest.size() - 5);
  return !n.empty() && n.find_first_not_of("0123456789") == std::string::npos;
}

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Decodes a PNG file to straight RGBA; false when it is not a whole, valid PNG.
bool decode(const std::string& file, int& w, int& h, std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  // Set between the two reads: it asks for four bytes a pixel whatever the file stores, and
  // PNG_IMAGE_SIZE depends on it. A 40 by 30 picture gives 4800 bytes.
  image.format = PNG_FORMAT_RGBA;
  w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  rgba.resize(PNG_IMAGE_SIZE(image));
  bool ok = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// A picture with flat areas, edges and a gradient, like a saved doll.
engine::Bitmap samplePicture(int w, int h, bool translucent = false) {
  engine::Bitmap b(w, h, 0xFFFFFFFFu);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t r = static_cast<std::uint32_t>(x * 255 / w),
                    g = static_cast<std::uint32_t>(y * 255 / h);
      std::uint32_t bl = (x / 7 + y / 5) % 2 ? 200 : 30;
      std::uint32_t a = translucent ? static_cast<std::uint32_t>((x + y) % 256) : 255;
      // premultiplied
      b.at(x, y) = a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (bl * a / 255);
    }
  return b;
}

TEST(PictureFileTest, EveryPictureGetsAFreeNameAndNothingIsOverwritten) {
  TempFolder dir;
  // With the plain name and -3 already taken, the three pictures must fill the gap at -2, then
  // step over -3 to -4 and -5.
  std::ofstream(dir / "picture.png") << "the user's own";
  std::ofstream(dir / "picture-3.png") << "another";
  std::vector<std::string> paths;
  for (const char* content : {"one", "two", "three"}) {
    auto r = platform::storePictureFile(dir.path(), "picture", bytesOf(content));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(readFile(r.file), content);
    paths.push_back(r.file);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{dir / "picture-2.png", dir / "picture-4.png",
                                             dir / "picture-5.png"}));
  EXPECT_EQ(readFile(dir / "picture.png"), "the user's own");
  EXPECT_EQ(readFile(dir / "picture-3.png"), "another");
  // Nothing else is left in the folder: no temporary file.
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"picture.png", "picture-2.png", "picture-3.png",
                                                  "picture-4.png", "picture-5.png"}));
}

// Write faults: whatever step fails, no file appears and the reason is the system's.
struct WriteFault {
  const char* name;
  int failWriteAfter;  // bytes accepted before the disk is full; -1: never
  bool failSync;
  const char* reason;
  friend void PrintTo(const WriteFault& f, std::ostream* os) { *os << f.name; }
};

class PictureFileFaultTest : public ::testing::TestWithParam<WriteFault> {};

TEST_P(PictureFileFaultTest, AFailedWriteLeavesNoFile) {
  const WriteFault f = GetParam();
  TempFolder dir;
  std::ofstream(dir / "picture.png") << "kept";
  long taken = 0;
  platform::FileCalls calls = platform::FileCalls::system();
  auto realWrite = calls.write;
  calls.write = [&](int fd, const void* d, std::size_t n) -> ssize_t {
    if (f.failWriteAfter >= 0 && taken + static_cast<long>(n) > f.failWriteAfter) {
      long room = f.failWriteAfter - taken;
      if (room <= 0) {
        errno = ENOSPC;
        return -1;
      }
      n = static_cast<std::size_t>(room);
    }
    ssize_t w = realWrite(fd, d, n);
    if (w > 0) taken += w;
    return w;
  };
  if (f.failSync)
    calls.fsync = [](int) {
      errno = EIO;
      return -1;
    };
  auto r = platform::storePictureFile(dir.path(), "picture", std::vector<std::uint8_t>(100000, 7),
                                      calls);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, f.reason);
  EXPECT_EQ(r.file, dir / "picture.png");  // the name it was meant to have
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"picture.png"}));
  EXPECT_EQ(readFile(dir / "picture.png"), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PictureFileFaultTest,
    ::testing::Values(WriteFault{"FullAtOnce", 0, false, "No space left on device"},
                      WriteFault{"FullHalfWay", 50000, false, "No space left on device"},
                      WriteFault{"SyncFails", -1, true, "Input/output error"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PictureFileTest, AFullDiskLeavesNoFileAndTheNextPictureFitsAgain) {
  TempFolder base;
  ScratchMount disk(base / "disk", "size=64k");
  if (!disk.ok()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  auto r = platform::storePictureFile(disk.path(), "big", std::vector<std::uint8_t>(200000, 1));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "No space left on device");
  EXPECT_TRUE(fs::is_empty(disk.path()));
  // 200000 bytes could not fit in 64 KiB, but these four do, which shows that the failed attempt
  // gave its space back.
  auto small = platform::storePictureFile(disk.path(), "small", bytesOf("fits"));
  EXPECT_TRUE(small.ok) << small.reason;
}

TEST(PictureFileTest, AReadOnlyOrMissingFolderFailsWithItsReason) {
  TempFolder base;
  std::ofstream(base / "file") << "x";
  // A regular file stands where the parent folder should be. This needs no root, so it runs before
  // the mount that may skip the rest.
  auto blocked = platform::storePictureFile(base / "file/Pictures", "p", bytesOf("x"));
  EXPECT_FALSE(blocked.ok);
  EXPECT_EQ(blocked.reason, "Not a directory");

  ScratchMount ro(base / "ro", "ro,size=64k");
  if (!ro.ok()) GTEST_SKIP() << "needs root to mount a read-only tmpfs";
  auto r = platform::storePictureFile(ro.path(), "p", bytesOf("x"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "Read-only file system");
}

TEST(PngEncoderTest, OpaquePicturesComeBackExactlyAsRgb) {
  TempFolder dir;
  for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {257, 130}, {64, 515}}) {  // 515 rows: four bands
    const engine::Bitmap b = samplePicture(w, h);
    auto png = platform::encodePng(b);
    ASSERT_TRUE(platform::looksLikePng(png));
    EXPECT_EQ(png[25], 2) << "colour type RGB";
    std::ofstream(dir / "p.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    int dw = 0, dh = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(decode(dir / "p.png", dw, dh, rgba));
    ASSERT_EQ(dw, w);
    ASSERT_EQ(dh, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = b.at(x, y);
        const std::uint8_t* d = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        ASSERT_EQ(d[0], (p >> 16) & 0xFF);
        ASSERT_EQ(d[1], (p >> 8) & 0xFF);
        ASSERT_EQ(d[2], p & 0xFF);
        ASSERT_EQ(d[3], 255);
      }
  }
}

TEST(PngEncoderTest, TranslucentPicturesKeepTheirAlphaAndStraightColours) {
  TempFolder dir;
  const engine::Bitmap b = samplePicture(64, 300, true);  // two bands
  auto png = platform::encodePng(b);
  EXPECT_EQ(png[25], 6) << "colour type RGBA";
  std::ofstream(dir / "p.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(decode(dir / "p.png", w, h, rgba));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = b.at(x, y), a = p >> 24;
      const std::uint8_t* d = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      ASSERT_EQ(d[3], a);
      // Premultiplying back gives the stored channel within rounding.
      if (a > 0) {
        ASSERT_NEAR(d[0] * a / 255.0, (p >> 16) & 0xFF, 1.0);
      }
    }
  EXPECT_TRUE(platform::encodePng(engine::Bitmap()).empty());
}

// The loop is built on the clock, so the clock is declared first. Callbacks from record() point at
// the fixture, which outlives a library local to a test body.
class LibraryTest : public ::testing::Test {
 protected:
  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
  TempFolder dir;
  std::vector<platform::PictureStored> outcomes;
  platform::PhotoLibrary::Done record() {
    return [this](const platform::PictureStored& r) { outcomes.push_back(r); };
  }
};

TEST_F(LibraryTest, PicturesAreWrittenOffTheLoopAndTheirOutcomesComeBackAsEvents) {
  platform::DesktopPhotoLibrary lib(dir / "new/Dollmaker", loop, {},
                                    platform::DesktopPhotoLibrary::Delivery::WhenFinished);
  EXPECT_TRUE(lib.canAddPictures());
  EXPECT_TRUE(fs::is_directory(dir / "new/Dollmaker"));
  lib.addPicture(samplePicture(40, 30), {}, record());
  lib.addPicture(samplePicture(40, 30), {}, record());
  loop.runDue();
  EXPECT_TRUE(outcomes.empty()) << "outcomes wait for finishPending";
  lib.finishPending();
  EXPECT_TRUE(outcomes.empty()) << "and then come as events of their own";
  loop.runDue();
  ASSERT_EQ(outcomes.size(), 2u);
  // Names carry whole seconds, so two pictures may share a stamp; a number then has to keep them
  // apart.
  EXPECT_NE(outcomes[0].file, outcomes[1].file);
  for (const auto& r : outcomes) {
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(fs::path(r.file).parent_path(), fs::path(dir / "new/Dollmaker"));
    EXPECT_TRUE(isDatedName(fs::path(r.file).filename().string())) << r.file;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(decode(r.file, w, h, rgba));
    EXPECT_EQ(w, 40);
  }
}

TEST_F(LibraryTest, ImmediateDeliveryWakesTheLoopFromTheWorker) {
  std::atomic<int> wakes{0};
  loop.setWakeUp([&] { ++wakes; });
  platform::DesktopPhotoLibrary lib(dir.path(), loop, [] { return std::string("p"); });
  lib.addPicture(samplePicture(8, 8), {}, record());
  lib.finishPending();
  EXPECT_EQ(wakes.load(), 1);
  // The virtual clock has not moved from 0, so a due time of 0 means the outcome is ready to run
  // now.
  EXPECT_EQ(loop.nextDueMs(), std::optional<std::int64_t>(0));
  loop.runDue();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].file, dir / "p.png");
}

TEST_F(LibraryTest, AFolderThatCannotBeMadeCannotTakePictures) {
  std::ofstream(dir / "file") << "x";
  platform::DesktopPhotoLibrary lib(dir / "file", loop);
  EXPECT_FALSE(lib.canAddPictures());
  platform::DesktopPhotoLibrary below(dir / "file/Dollmaker", loop);
  EXPECT_FALSE(below.canAddPictures());
}

// A picture drawn a band at a time: each row a colour of its own, so a band drawn for the
// wrong rows, or rows left out, shows in the file.
class StripedPicture final : public platform::BandedPicture {
 public:
  StripedPicture(int w, int h, bool alpha) : w_(w), h_(h), alpha_(alpha) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  bool alpha() const override { return alpha_; }
  bool drawRows(int y0, int rows, std::uint32_t* out) const override {
    for (int y = y0; y < y0 + rows; ++y)
      for (int x = 0; x < w_; ++x)
        out[static_cast<std::size_t>(y - y0) * w_ + x] =
            alpha_ && x < 3 ? 0u : 0xFF000000u | static_cast<std::uint32_t>(y % 251) << 8 | 0x40u;
    return true;
  }

 private:
  int w_, h_;
  bool alpha_;
};

// Written through the same worker, names and atomic file as a whole picture; RGB or RGBA as
// the picture says, every row where it belongs, the texts inside. A folder that cannot be
// made is a failed picture with its reason.
TEST_F(LibraryTest, ABandedPictureIsWrittenRowForRowUnderAFreeName) {
  platform::DesktopPhotoLibrary lib(
      dir / "made/here", loop, [] { return std::string("p"); },
      platform::DesktopPhotoLibrary::Delivery::WhenFinished);
  for (const bool alpha : {false, true})
    lib.addBandedPicture(std::make_shared<StripedPicture>(37, 3000, alpha),
                         {{"dollmaker", "{\"doll\":1}"}}, record());
  lib.finishPending();
  loop.runDue();
  ASSERT_EQ(outcomes.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(outcomes[i].ok) << outcomes[i].reason;
    EXPECT_EQ(outcomes[i].file, dir / (i == 0 ? "made/here/p.png" : "made/here/p-2.png"));
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(decode(outcomes[i].file, w, h, rgba));
    ASSERT_EQ(w, 37);
    ASSERT_EQ(h, 3000);
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* row = &rgba[static_cast<std::size_t>(y) * w * 4];
      ASSERT_EQ(row[4 * 5 + 1], y % 251) << "row " << y;
      ASSERT_EQ(row[3], i == 1 ? 0 : 255) << "row " << y;
    }
    std::ifstream f(outcomes[i].file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), {});
    EXPECT_NE(bytes.find("{\"doll\":1}"), std::string::npos) << "the texts are inside";
  }

  std::ofstream(dir / "file") << "x";
  platform::DesktopPhotoLibrary blocked(dir / "file/below", loop, {},
                                        platform::DesktopPhotoLibrary::Delivery::WhenFinished);
  blocked.addBandedPicture(std::make_shared<StripedPicture>(8, 8, false), {}, record());
  blocked.finishPending();
  loop.runDue();
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_FALSE(outcomes[2].ok);
  EXPECT_FALSE(outcomes[2].reason.empty());
  EXPECT_FALSE(fs::exists(dir / "file/below"));
}

TEST_F(LibraryTest, ClosingFinishesEveryPictureHandedOver) {
  {
    // The inner scope ends the library before the folder is listed, so its destructor has to wait
    // for the pictures still queued. The loop never runs here; the files alone are the evidence.
    platform::DesktopPhotoLibrary lib(dir.path(), loop, [] { return std::string("p"); });
    for (int i = 0; i < 3; ++i) lib.addPicture(samplePicture(300, 200), {}, record());
  }
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"p.png", "p-2.png", "p-3.png"}));
}

}  // namespace

namespace {

// Where a file system has no unnamed files, a crash mid-write leaves a hidden part file: the
// next start removes the old ones, and nothing else.
TEST_F(LibraryTest, PartFilesAnInterruptedWriteLeftAreRemovedAtStart) {
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  auto make = [&](const std::string& name, bool aged) {
    std::ofstream(dir / name) << "half a picture";
    // Set after the stream has closed, since a later write would make the file look new again.
    if (aged) std::filesystem::last_write_time(dir / name, old);
  };
  // The one name that goes away has six characters between prefix and ".part" and is an hour old.
  // The others differ: the second is fresh, the third has five characters there, and the last two
  // lack the hidden prefix.
  make(".dollmaker-a1B2c3.part", true);
  make(".dollmaker-zzzzzz.part", false);  // a write going on right now
  make(".dollmaker-short.part", true);
  make("dollmaker-20261224-101010.png", true);
  make("notes.part", true);
  platform::DesktopPhotoLibrary lib(dir.path(), loop);
  EXPECT_EQ(dir.entries(), (std::set<std::string>{".dollmaker-zzzzzz.part", ".dollmaker-short.part",
                                                  "dollmaker-20261224-101010.png", "notes.part"}));
}

}  // namespace
