// Saved pictures reopen as their doll and doll codes paste back, through the real program:
// round trips over a table of dolls, and every kind of bad file or code refused with its
// line while the doll stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "golden.h"
#include "platform/desktop/desktop_png_encoder.h"
#include "platform/desktop/desktop_png_text.h"
#include "run_app.h"

namespace fs = std::filesystem;

namespace {

// Opting out enters the editor at once; 250 ms later it is laid out. The wide layout shows
// the item pages and the colour panel side by side.
const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";
// All runs share this size and seed and differ in their script, their folders and the picture
// given, so their pictures and codes can be compared.
const char* kSize = "--size 1280x800 --seed 2026";
// The permission comes before the tap that saves, and the wait leaves time for the save before the
// script goes on or ends.
const char* kSave = "permission grant\ntap Savepicbuttonlandscape\nwait 100\n";

// The value of the one `get dollcode` line the run printed last.
std::string lastCode(const AppRun& r) {
  // Each match overwrites the one before, so the last line printed wins. It stays empty if the run
  // printed no code, which callers check for.
  std::string code;
  // rfind with position 0 tests whether the line starts with the text. That start is 29 characters
  // long and the line closes with a quote and a brace, so 31 characters are not code: a line of 36
  // characters holds a code of 5.
  for (const auto& l : r.lines)
    if (l.rfind("{\"field\":\"dollcode\",\"value\":\"", 0) == 0) code = l.substr(29, l.size() - 31);
  return code;
}

// Gives the path when the folder holds exactly one entry, and an empty path when it is missing,
// empty or holds more. A run that saves twice therefore fails like one that saves nothing.
fs::path onlyPicture(const fs::path& folder) {
  std::vector<fs::path> found;
  // With an error code, is_directory answers false for a missing folder and does not throw.
  std::error_code ec;
  if (fs::is_directory(folder, ec))
    for (const auto& e : fs::directory_iterator(folder)) found.push_back(e.path());
  return found.size() == 1 ? found[0] : fs::path();
}

// Compares decoded pixels and not file bytes, so only what the pictures show counts. The why text
// is set on every path, also on success.
bool samePixels(const fs::path& a, const fs::path& b, std::string& why) {
  RgbaImage ia, ib;
  // The empty path of onlyPicture ends up here too: it does not decode, so a run that saved
  // nothing counts as a difference.
  if (!readPng(a, ia) || !readPng(b, ib)) {
    why = "a picture does not decode";
    return false;
  }
  // Must come before the loop below, which uses one index for both pixel lists and runs to the
  // length of the first.
  if (ia.width != ib.width || ia.height != ib.height) {
    why = "sizes differ";
    return false;
  }
  std::size_t differ = 0;
  // A comparison adds 0 or 1, so the sum is the number of values that differ; one pixel can count
  // more than once.
  for (std::size_t i = 0; i < ia.pixels.size(); ++i) differ += ia.pixels[i] != ib.pixels[i];
  why = std::to_string(differ) + " channel values differ";
  return differ == 0;
}

struct Doll {
  const char* name;
  const char* steps;  // script lines on the editor, in the wide layout
  // GoogleTest finds this function by the type of its argument and prints the name in messages;
  // without it a failure would show the raw bytes of the struct.
  friend void PrintTo(const Doll& d, std::ostream* os) { *os << d.name; }
};

// Names turn into test names and scratch folders, so they must be unique and hold only letters,
// digits and underscores. Nonempty steps must end with a line end, since the save lines are put
// straight after them.
const Doll kDolls[] = {
    {"start_doll", ""},
    {"random_items_and_colours",
     "tap Randomitembuttonlandscape\ntap areyousureboxyes\n"
     "tap Randomcolorbuttonlandscape\ntap areyousureboxyes\n"},
    {"swaps",
     "tap Panelsbuttonlandscape2\ntap Category2button1\ntap Swaptailbutton2\n"
     "tap Panelsbuttonlandscape3\ntap Bottomwearswapbutton1\n"
     "tap Panelsbuttonlandscape4\ntap Swapglovebutton2\n"},
    {"hidden_hair",
     "tap Panelsbuttonlandscape2\ntap Hairfrontbutton4\ntap Hairvisibilitybutton1\n"},
    {"blank_backdrop_and_eyes_without_brows",
     "tap Panelsbuttonlandscape5\ntap Blankbackgroundbutton\ntap Category5button1\ntap "
     "Backgroundbutton3\n"
     "tap Panelsbuttonlandscape1\ntap Mouthbutton11\n"
     "tap Category1button1\ntap Eyebutton10\n"},
    // Colours of one's own on both palettes of several targets, one of them by Return.
    {"custom_colours",
     "tap Panelsbuttonlandscape2\ntap Customcolorbutton1\ntype #3a7bd5\ntap customColorOk\n"
     "tap Customcolorbutton2\ntype 38d\ntap customColorOk\n"
     "tap Panelsbuttonlandscape1\ntap Customcolorbutton1\ntype #010203\ntap customColorOk\n"
     "tap Panelsbuttonlandscape3\ntap Customcolorbutton1\ntype fe9a1c\ntap customColorOk\n"
     "tap Customcolorbutton2\ntype #7F7F80\nkey return\n"},
    {"everything_at_once",
     "tap Randomitembuttonlandscape\ntap areyousureboxyes\ntap Randomcolorbuttonlandscape\n"
     "tap areyousureboxyes\ntap Panelsbuttonlandscape2\ntap Hairvisibilitybutton1\n"
     "tap Category2button1\ntap Swaptailbutton2\ntap Panelsbuttonlandscape5\ntap "
     "Blankbackgroundbutton\n"},
};

// It has no members of its own and exists to carry the Doll parameter to the test.
class DollRoundTrip : public ::testing::TestWithParam<Doll> {};

// Save, reopen in a new run (from the command line and with `open`), save again: the same
// pixels. The code, pasted in a new run, gives the same code.
TEST_P(DollRoundTrip, PicturesAndCodesComeBackExactly) {
  const Doll& d = GetParam();
  // A folder per doll, so that cases running side by side do not touch each other's pictures.
  const fs::path dir = scratchDir(std::string("reopen-") + d.name);
  // The code is printed twice, before the steps and after the save. The picture goes to folder a,
  // and the later runs use b and c, so that each folder ends up with one picture.
  const AppRun first =
      runApp(std::string(kToEditor) + "get dollcode\n" + d.steps + kSave + "get dollcode\n",
             std::string(kSize) + " --pictures-dir '" + (dir / "a").string() + "'", dir / "run1");
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  const fs::path saved = onlyPicture(dir / "a");
  ASSERT_FALSE(saved.empty()) << "no picture saved";
  const std::string code = lastCode(first);
  ASSERT_FALSE(code.empty());
  // The length is held to 300 characters here, where the code comes from the real program.
  EXPECT_LE(code.size(), 300u) << code;
  const std::string startCode = first.line("{\"field\":\"dollcode\"");
  // For the start doll the steps are empty, so the final code must be found in the first line
  // printed; for the others it must not be. This catches taps that hit nothing, which would make
  // the round trip prove little.
  EXPECT_EQ(startCode.find(code) == std::string::npos, *d.steps != 0)
      << "the steps changed nothing";

  // The saved picture is given as the argument after the options, and the script does no steps, so
  // doll and picture must come from the file alone.
  const AppRun fromArgument = runApp(std::string(kToEditor) + kSave + "get dollcode\n",
                                     std::string(kSize) + " --pictures-dir '" +
                                         (dir / "b").string() + "' '" + saved.string() + "'",
                                     dir / "run2");
  ASSERT_EQ(fromArgument.exitCode, 0) << fromArgument.errors;
  EXPECT_EQ(lastCode(fromArgument), code);
  std::string why;
  EXPECT_TRUE(samePixels(saved, onlyPicture(dir / "b"), why)) << why;

  // The picture is saved after the open and before the random items, so folder c shows the
  // reopened doll. The random items then move the doll away from it, so that the final code can
  // only match if the paste worked.
  const AppRun fromOpen =
      runApp(std::string(kToEditor) + "open " + saved.string() + "\n" + kSave +
                 "get dollcode\ntap Randomitembuttonlandscape\ntap areyousureboxyes\n"
                 "paste " +
                 code + "\nget dollcode\n",
             std::string(kSize) + " --pictures-dir '" + (dir / "c").string() + "'", dir / "run3");
  ASSERT_EQ(fromOpen.exitCode, 0) << fromOpen.errors;
  EXPECT_TRUE(fromOpen.has("{\"open\":\"" + saved.string() + "\",\"ok\":true}"));
  // This is the code printed after the paste, since lastCode takes the last line.
  EXPECT_EQ(lastCode(fromOpen), code);
  EXPECT_TRUE(samePixels(saved, onlyPicture(dir / "c"), why)) << why;
  // A failed ASSERT returns before this line, so the pictures and logs of that case stay on disk.
  fs::remove_all(dir);
}

// Names the cases after the dolls instead of by number, so one can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Dolls, DollRoundTrip, ::testing::ValuesIn(kDolls),
                         [](const auto& p) { return std::string(p.param.name); });

// Colours of one's own in an exported picture: opened in a new run it gives the same code,
// and the same tints as the run that made it.
TEST(DollReopen, CustomColoursComeBackFromAnExport) {
  const fs::path dir = scratchDir("reopen-export-custom");
  // The first colour is confirmed with the button and the second with Return. Tints and code are
  // printed before the export, to compare with the run that opens it.
  const std::string steps = std::string(kToEditor) +
                            "tap Panelsbuttonlandscape2\ntap Customcolorbutton1\ntype #3a7bd5\n"
                            "tap customColorOk\ntap Customcolorbutton2\ntype #c0ffee\nkey return\n"
                            "dump Hairfront1\ndump Hairfront2\nget dollcode\n";
  const AppRun first =
      runApp(steps + "permission grant\nphotos supported\nexport 1024 on\n",
             std::string(kSize) + " --pictures-dir '" + (dir / "a").string() + "'", dir / "run1");
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  const fs::path exported = onlyPicture(dir / "a");
  ASSERT_FALSE(exported.empty()) << "nothing exported";
  const std::string code = lastCode(first);
  EXPECT_LE(code.size(), 300u) << code;
  // Each byte of the colour is divided by 255: 0x3a is 58 and gives 0.2274, 0x7b is 123 and gives
  // 0.4823, 0xd5 is 213 and gives 0.8352. The fourth number leaves alpha alone and the four
  // offsets are 0.
  EXPECT_NE(
      first.line("{\"node\":\"Hairfront1\"")
          .find("\"tint\":[0.22745098039215686,0.4823529411764706,0.8352941176470589,1,0,0,0,0]"),
      std::string::npos);
  const AppRun reopened = runApp(std::string(kToEditor) + "open " + exported.string() +
                                     "\ndump Hairfront1\ndump Hairfront2\nget dollcode\n",
                                 kSize, dir / "run2");
  ASSERT_EQ(reopened.exitCode, 0) << reopened.errors;
  EXPECT_EQ(lastCode(reopened), code);
  // The whole dump lines are compared, so anything else they say about the two nodes must agree as
  // well.
  for (const char* slot : {"{\"node\":\"Hairfront1\"", "{\"node\":\"Hairfront2\""})
    EXPECT_EQ(reopened.line(slot), first.line(slot));
  fs::remove_all(dir);
}

// A picture of this doll with the record text changed, or given outright.
std::vector<std::uint8_t> pictureWith(const std::string& text) {
  // The image itself does not matter, but its pixel list must fit its size: 8 by 8 makes 64.
  engine::Bitmap b;
  b.width = 8;
  b.height = 8;
  b.pixels.assign(64, 0xFF336699u);
  // The text is stored under the keyword that the reader asks for; under another one the picture
  // would count as holding no doll.
  return platform::encodePng(b, std::vector<platform::PictureText>{{"dollmaker-doll", text}});
}

void writeFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete when the function returns.
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST(DollReopen, BadFilesAreRefusedWithTheirLineAndTheDollStaysAsItWas) {
  const fs::path dir = scratchDir("reopen-bad");
  // A real record to spoil, from a saved picture.
  const AppRun saving = runApp(std::string(kToEditor) + kSave, kSize, dir / "save");
  // Without --pictures-dir the picture lands in the pictures folder under the run's own folder.
  const fs::path saved = onlyPicture(dir / "save" / "pictures");
  ASSERT_FALSE(saved.empty()) << saving.errors;
  platform::DesktopPictureTextReader reader;
  // The record is taken from a picture the program saved, so the faults below are made in what it
  // really writes.
  const std::string record = reader.read(saved.string(), "dollmaker-doll").text.value_or("");
  ASSERT_FALSE(record.empty());
  // If the text to replace is not found, the picture keeps a good record. It would then open, and
  // its case fails further down where a refusal is expected.
  auto spoilt = [&](const std::string& from, const std::string& to) {
    std::string r = record;
    const auto at = r.find(from);
    if (at != std::string::npos) r.replace(at, from.size(), to);
    return pictureWith(r);
  };
  std::ifstream in(saved, std::ios::binary);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function and not a vector.
  std::vector<std::uint8_t> whole((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());

  const fs::path f = dir / "files";
  fs::create_directories(f / "folder");
  // Opening a FIFO for reading blocks until someone writes to it, so a program that opened it like
  // a file could hang here. The expected answer names the kind of file instead.
  ASSERT_EQ(::mkfifo((f / "fifo").c_str(), 0600), 0);
  std::ofstream(f / "notes.txt") << "not a picture\n";
  // A sound PNG without any text, so what is missing is the doll and not the picture.
  writeFile(f / "other.png", platform::encodePng(engine::Bitmap(4, 4, 0xFF000000u)));
  writeFile(f / "truncated.png",
            std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 2));
  // Taking off the last five characters leaves the JSON without its closing braces, inside a
  // picture that is itself whole.
  writeFile(f / "unparsable.png", pictureWith(record.substr(0, record.size() - 5)));
  writeFile(f / "version2.png", spoilt("\"version\":1", "\"version\":2"));
  writeFile(f / "variant.png", spoilt("\"Nose\":{\"variant\":1", "\"Nose\":{\"variant\":99"));
  // Drops the first of the eight tint numbers, which leaves seven.
  writeFile(f / "tint7.png",
            spoilt("\"Nose\":{\"variant\":1,\"tint\":[1.0,", "\"Nose\":{\"variant\":1,\"tint\":["));
  writeFile(f / "nonnumber.png", spoilt("\"Nose\":{\"variant\":1,\"tint\":[1.0,",
                                        "\"Nose\":{\"variant\":1,\"tint\":[\"x\","));
  writeFile(f / "nan.png", spoilt("\"Nose\":{\"variant\":1,\"tint\":[1.0,",
                                  "\"Nose\":{\"variant\":1,\"tint\":[NaN,"));
  writeFile(
      f / "slot.png",
      spoilt("\"slots\":{",
             "\"slots\":{\"Tail9\":{\"variant\":1,\"tint\":[1,1,1,1,0,0,0,0],\"shown\":true},"));
  // Spaces after a JSON value are allowed, so the record would still parse; 70,000 of them carry
  // the text past 64 KB, which is 65,536 bytes, and the size alone refuses it.
  writeFile(f / "bigchunk.png", pictureWith(record + std::string(70'000, ' ')));
  writeFile(f / "huge.png", whole);
  // Grows a good picture to 52,428,810 bytes, ten over 50 MB, so its start is in order and the
  // size has to be what refuses it.
  fs::resize_file(f / "huge.png", (50u << 20) + 10);

  // The reason must be how the error starts, and the text may go on after it. The file missing.png
  // is left uncreated on purpose.
  struct Case {
    std::string file, reason;
  } cases[] = {
      {"notes.txt", "it is not a PNG picture"},
      {"other.png", "the picture holds no doll"},
      {"truncated.png", "the picture is cut short"},
      {"unparsable.png", "the record does not parse"},
      {"version2.png", "the record is of version 2; this app reads version 1"},
      {"variant.png", "Nose: variant 99 is out of range"},
      {"tint7.png", "Nose: the tint has 7 numbers, not 8"},
      {"nonnumber.png", "Nose: tint number 1 is text, not a number"},
      {"nan.png", "the record does not parse"},
      {"slot.png", "unknown slot 'Tail9'"},
      {"bigchunk.png", "a chunk is over 64 KB"},
      {"huge.png", "the file is over 50 MB"},
      {"folder", "it is a folder, not a picture"},
      {"fifo", "it is a FIFO, not a picture"},
      {"missing.png", "No such file or directory"},
  };
  // Each one on a changed doll, which must stay as it was.
  std::string script = std::string(kToEditor) +
                       "tap Randomitembuttonlandscape\ntap areyousureboxyes\nget dollcode\n";
  // The code is printed after every open, so a doll changed by one bad file is seen even if a
  // later one would change it again.
  for (const auto& c : cases) script += "open " + (f / c.file).string() + "\nget dollcode\n";
  const AppRun r = runApp(script, kSize, dir / "open");
  // A refused file does not end the program or change its exit code; the script runs on to its
  // end.
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<std::string> codes;
  for (const auto& l : r.lines)
    if (l.rfind("{\"field\":\"dollcode\"", 0) == 0) codes.push_back(l);
  // One code before the first open and one after each of the 15 files makes 16. Fewer would mean
  // that part of the script did not run.
  ASSERT_EQ(codes.size(), std::size(cases) + 1);
  for (const std::string& c : codes) EXPECT_EQ(c, codes[0]) << "the doll changed";
  for (const auto& c : cases) {
    const std::string file = (f / c.file).string();
    const std::string answer = r.line("{\"open\":\"" + file + "\"");
    // The answer must start with the file, ok as false and the reason, in that order.
    EXPECT_EQ(answer.rfind("{\"open\":\"" + file + "\",\"ok\":false,\"error\":\"" + c.reason, 0),
              0u)
        << answer;
    // The same refusal must also reach the log, as a line that starts with the file and the
    // reason.
    bool logged = false;
    for (const auto& l : r.logs())
      logged = logged || l.rfind("open failed: " + file + ": " + c.reason, 0) == 0;
    EXPECT_TRUE(logged) << c.file;
  }
  fs::remove_all(dir);
}

// Every `get dollcode` value in order.
std::vector<std::string> codesOf(const AppRun& r) {
  // Cuts the lines as lastCode does, but keeps all of them, so an index stands for the place of a
  // get dollcode in the script.
  std::vector<std::string> codes;
  for (const auto& l : r.lines)
    if (l.rfind("{\"field\":\"dollcode\",\"value\":\"", 0) == 0)
      codes.push_back(l.substr(29, l.size() - 31));
  return codes;
}

TEST(DollReopen, OpenAndPasteAreOneStepEachThatUndoTakesBack) {
  const fs::path dir = scratchDir("reopen-undo");
  const AppRun saving =
      runApp(std::string(kToEditor) + "tap Randomcolorbuttonlandscape\ntap areyousureboxyes\n" +
                 kSave + "get dollcode\n",
             kSize, dir / "save");
  const fs::path saved = onlyPicture(dir / "save" / "pictures");
  ASSERT_FALSE(saved.empty()) << saving.errors;
  // A doll with random colours, so it differs from the start doll that the next run begins with.
  const std::string opened = lastCode(saving);

  const AppRun r =
      runApp(std::string(kToEditor) +
                 "get dollcode\ntap Randomitembuttonlandscape\ntap areyousureboxyes\nget dollcode\n"
                 "open " +
                 saved.string() +
                 "\nget historySteps\nget dollcode\n"
                 "tap Undobuttonlandscape\nget dollcode\n"
                 "tap Redobuttonlandscape\nget dollcode\n",
             kSize, dir / "undo");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto c = codesOf(r);
  // The five codes are the start, after the random items, after the open, after undo and after
  // redo. The count is checked before the indexing below.
  ASSERT_EQ(c.size(), 5u);
  const std::string start = c[0], random = c[1];
  EXPECT_NE(random, start);
  EXPECT_EQ(c[2], opened);
  // One step for the random items and one for the open, however many slots the opened doll
  // changed.
  EXPECT_TRUE(r.has(field("historySteps", "2")));
  EXPECT_EQ(c[3], random) << "undo takes the opened doll back in one step";
  EXPECT_EQ(c[4], opened);

  // Here the paste is the first change in a new editor, so one undo must lead back to the start
  // doll and leave nothing more to undo.
  const AppRun p =
      runApp(std::string(kToEditor) + "paste " + opened + "\nget historySteps\nget dollcode\n" +
                 "tap Undobuttonlandscape\nget dollcode\nget canUndo\n",
             kSize, dir / "paste");
  ASSERT_EQ(p.exitCode, 0) << p.errors;
  c = codesOf(p);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_TRUE(p.has(field("historySteps", "1")));
  EXPECT_EQ(c[0], opened);
  EXPECT_EQ(c[1], start);
  EXPECT_TRUE(p.has(field("canUndo", "false")));

  // Opened from the command line, the editor starts with the doll: nothing to undo.
  const AppRun a = runApp(std::string(kToEditor) + "get historySteps\nget dollcode\n",
                          std::string(kSize) + " '" + saved.string() + "'", dir / "argument");
  EXPECT_TRUE(a.has(field("historySteps", "0")));
  EXPECT_EQ(lastCode(a), opened);
  fs::remove_all(dir);
}

// The keys go through the same handling as in the window; headless, the clipboard is the
// app's own.
TEST(DollReopen, CtrlCAndCtrlVCopyAndPasteTheDollCodeAsOneStep) {
  const fs::path dir = scratchDir("reopen-keys");
  // The first Ctrl+V comes before any copy, so the clipboard is still empty and the paste has to
  // fail. Ctrl+C then copies the start doll, the random items change it, and the second Ctrl+V
  // brings it back.
  const AppRun r =
      runApp(std::string(kToEditor) +
                 "key ctrl+v\nget dollcode\nkey ctrl+c\n"
                 "tap Randomitembuttonlandscape\ntap areyousureboxyes\nget dollcode\n"
                 "key ctrl+v\nget dollcode\nget historySteps\nkey ctrl+z\nget dollcode\n",
             kSize, dir);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const auto c = codesOf(r);
  ASSERT_EQ(c.size(), 4u);
  EXPECT_NE(c[1], c[0]);
  EXPECT_EQ(c[2], c[0]) << "Ctrl+V applied what Ctrl+C copied";
  // The random items and the second paste are the two steps; the failed paste added none.
  EXPECT_TRUE(r.has(field("historySteps", "2")));
  EXPECT_EQ(c[3], c[1]) << "undo takes the paste back";
  const auto logs = r.logs();
  EXPECT_NE(std::find(logs.begin(), logs.end(), "paste failed: the clipboard holds no text"),
            logs.end());
  fs::remove_all(dir);
}

TEST(DollReopen, ABadPictureOnTheCommandLineStartsTheStartDollAndSaysWhy) {
  const fs::path dir = scratchDir("reopen-argument");
  // The name ends in .png but the content is text, so the refusal must come from what the file
  // holds.
  std::ofstream(dir / "notes.png") << "not a picture\n";
  // A run without a picture shows what the start doll's code is, so it need not be written into
  // the test.
  const AppRun plain = runApp(std::string(kToEditor) + "get dollcode\n", kSize, dir / "plain");
  const AppRun bad =
      runApp(std::string(kToEditor) + "get dollcode\n",
             std::string(kSize) + " '" + (dir / "notes.png").string() + "'", dir / "bad");
  ASSERT_EQ(bad.exitCode, 0) << bad.errors;
  EXPECT_EQ(lastCode(bad), lastCode(plain));
  ASSERT_FALSE(bad.logs().empty());
  // The refusal is expected as the first log line, with the path and the reason in full.
  EXPECT_EQ(bad.logs()[0],
            "open failed: " + (dir / "notes.png").string() + ": it is not a PNG picture");
  fs::remove_all(dir);
}

TEST(DollReopen, BadCodesAreRefusedWithTheirLineAndTheDollStaysAsItWas) {
  const fs::path dir = scratchDir("paste-bad");
  const AppRun first =
      runApp(std::string(kToEditor) +
                 "tap Randomcolorbuttonlandscape\ntap areyousureboxyes\nget dollcode\n",
             kSize, dir / "code");
  const std::string code = lastCode(first);
  ASSERT_FALSE(code.empty()) << first.errors;
  std::string typo = code;
  // Picks a character that surely differs from the one there: 'B' if it is 'A', otherwise 'A'.
  // Both are legal in a code, so the checksum has to notice. The code must be longer than 40
  // characters.
  typo[40] = typo[40] == 'A' ? 'B' : 'A';
  // The texts differ in what stops them: a wrong character and a cut end fail the checksum, hello
  // is too short to be checked, and '!' is outside the alphabet. It stands at index 20, which the
  // message counts as character 21.
  struct Case {
    std::string code, reason;
  } cases[] = {
      {typo, "the code is mistyped (its checksum does not match)"},
      {code.substr(0, code.size() - 3), "the code is mistyped"},
      {"hello", "the code is too short to be a doll code"},
      {code.substr(0, 20) + "!" + code.substr(21),
       "character 21 ('!') is not part of any doll code"},
  };
  std::string script = std::string(kToEditor) + "get dollcode\n";
  for (const auto& c : cases) script += "paste " + c.code + "\nget dollcode\n";
  const AppRun r = runApp(script, kSize, dir / "paste");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<std::string> logs;
  for (const auto& l : r.logs())
    if (l.rfind("paste failed: ", 0) == 0) logs.push_back(l);
  // One log line per bad code, in the order of the script, which lets line i be compared with case
  // i below.
  ASSERT_EQ(logs.size(), std::size(cases));
  for (std::size_t i = 0; i < logs.size(); ++i)
    EXPECT_EQ(logs[i].rfind("paste failed: " + cases[i].reason, 0), 0u) << logs[i];
  std::vector<std::string> codes;
  for (const auto& l : r.lines)
    if (l.rfind("{\"field\":\"dollcode\"", 0) == 0) codes.push_back(l);
  // The first code was printed before any paste, so all the later ones are compared with the
  // untouched doll.
  for (const std::string& c : codes) EXPECT_EQ(c, codes[0]) << "the doll changed";
  fs::remove_all(dir);
}

}  // namespace
