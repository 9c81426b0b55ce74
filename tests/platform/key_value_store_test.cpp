/*
 * Checks that numbers saved by name last from one run to the next, in a key file per store or in
 * memory. Opening the store again on the same folder stands for the next run of the program. The
 * file tests put good, damaged or odd files in the store's place, open it, and then compare the
 * value read, the log and the exact set of names in the folder. Two rules run through them: a bad
 * record reads as no answer, never as an error, and the store can be written afterwards.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_folder.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>

#include "platform/desktop/desktop_key_value_store.h"
#include "memory_key_value_store.h"
#include "recording_debug_log.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStore = "PelloraGDPR";
constexpr const char* kKey = "consentPicked";



class DesktopStoreTest : public ::testing::Test {
 protected:
  // The factory is gone when this returns, so the store must not depend on it. Each call reads the
  // folder anew, which lets a test look at the file while an earlier store is still open.
  std::unique_ptr<platform::KeyValueStore> open(const std::string& folder) {
    platform::DesktopKeyValueStoreFactory f(folder, log);
    return f.open(kStore);
  }
  std::string iniPath() const { return dir / (std::string(kStore) + ".ini"); }

  TempFolder dir;
  platform::RecordingDebugLog log;
};

TEST_F(DesktopStoreTest, ValuesComeBackInTheNextRunAndStoresDoNotMix) {
  {
    auto s = open(dir.path());
    EXPECT_EQ(s->getNumber(kKey), std::nullopt);
    s->setNumber(kKey, 1);
    s->setNumber("fraction", 0.1);
    // A second store in the same folder with the same key. Its 7 must not show up in the first
    // one, which still reads 1 below.
    platform::DesktopKeyValueStoreFactory f(dir.path(), log);
    f.open("Other")->setNumber(kKey, 7);
  }
  auto s = open(dir.path());
  EXPECT_EQ(s->getNumber(kKey), 1.0);
  EXPECT_EQ(s->getNumber("fraction"), 0.1);  // exactly: the text form must round-trip
  s->setNumber(kKey, 0);
  EXPECT_EQ(open(dir.path())->getNumber(kKey), 0.0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(DesktopStoreTest, DefaultFolderIsMadeOnFirstWrite) {
  std::string nested = dir / "a/b/c";
  // None of the three folders exists yet; the write has to make them all.
  open(nested)->setNumber(kKey, 1);
  EXPECT_EQ(open(nested)->getNumber(kKey), 1.0);
}

TEST_F(DesktopStoreTest, EveryWriteReplacesTheFileWithoutLeavingTemporaries) {
  auto s = open(dir.path());
  for (int i = 0; i < 20; ++i) {
    // The value switches between 0 and 1 on each turn, so a write that was late or lost would show
    // as the old value.
    s->setNumber(kKey, i % 2);
    // Written at once, not at exit: a second reader sees it while the first is open.
    EXPECT_EQ(open(dir.path())->getNumber(kKey), double(i % 2));
  }
  EXPECT_EQ(dir.entries(), std::set<std::string>{"PelloraGDPR.ini"});
}

struct BadFile {
  const char* what;
  // Written as the store's file; "<dir>" puts a folder there instead, "<fifo>" a named pipe,
  // "<link>PATH" a symbolic link to PATH.
  std::string content;
  // For the cases that are moved aside, the log line must also hold "moved aside"; the test checks
  // that separately.
  const char* logged;  // part of the log line; empty: nothing logged
  bool movedAside = true;
};

class BadStoreFileTest : public DesktopStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadStoreFileTest, ReadsAsNoRecordKeepsTheFileAsideAndStartsOver) {
  const BadFile& c = GetParam();
  // Marks the cases where the store's place is taken by something other than a plain file, whose
  // content cannot be compared later.
  const bool special = c.content.rfind("<", 0) == 0;
  if (c.content == "<dir>") {
    fs::create_directory(iniPath());
  } else if (c.content == "<fifo>") {
    ASSERT_EQ(::mkfifo(iniPath().c_str(), 0600), 0);
  } else if (c.content.rfind("<link>", 0) == 0) {
    // Cuts off the six characters of "<link>". For "good" the link leads to a valid record with
    // the answer 1, so reading no value shows that links are not followed, whatever they point to.
    std::string target = c.content.substr(6);
    if (target == "good") {
      target = dir / "elsewhere.txt";
      std::ofstream(target) << "[PelloraGDPR]\nconsentPicked=1\n";
    }
    fs::create_symlink(target, iniPath());
  } else {
    std::ofstream(iniPath(), std::ios::binary) << c.content;
  }
  // Counted after the setup, so it includes the bad file itself and, for the good link, its
  // target.
  const std::size_t before = dir.entries().size();

  auto s = open(dir.path());
  EXPECT_EQ(s->getNumber(kKey), std::nullopt);

  if (*c.logged) {
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
  } else {
    EXPECT_TRUE(log.lines().empty());
  }
  if (c.movedAside) {
    EXPECT_NE(log.lines()[0].find("moved aside"), std::string::npos) << log.lines()[0];
    // `symlink_status` looks at the link itself; a plain `exists` would follow it and report on
    // the target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(iniPath())));
    std::string aside;
    for (const auto& n : dir.entries())
      if (n.find(".corrupt-") != std::string::npos) aside = dir / n;
    // The kept file must sit beside the store's file, under its full name plus the suffix, where a
    // user can find it.
    EXPECT_EQ(aside.rfind(iniPath() + ".corrupt-", 0), 0u) << aside;
    if (!special) {
      EXPECT_EQ(readFile(aside), c.content);
    }
  }

  // The store works normally from here, and a kept file stays untouched.
  s->setNumber(kKey, 1);
  EXPECT_EQ(open(dir.path())->getNumber(kKey), 1.0);
  // A file moved aside stays and a new one joins it, hence one more entry. A file left in place is
  // rewritten there, so the count does not change.
  EXPECT_EQ(dir.entries().size(), c.movedAside ? before + 1 : before);
}

// The binary case states its length of 12 because its second byte is zero, which would otherwise
// end the string. The cases with `false` at the end are readable key files, or empty, and are kept
// in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStoreFileTest,
    ::testing::Values(
        BadFile{"empty", "", "", false},
        BadFile{"binary", std::string("\x89\x00\xff\xfe\x01garbage", 12), "not a key file"},
        BadFile{"no group", "consentPicked=1\n", "not a key file"},
        // A value that is not a number is no answer, but the file is the user's: it stays.
        BadFile{"not a number", "[PelloraGDPR]\nconsentPicked=yes\n", "not a number; ignored", false},
        BadFile{"nan", "[PelloraGDPR]\nconsentPicked=nan\n", "not a finite number; ignored", false},
        BadFile{"too large", "[PelloraGDPR]\n#" + std::string(100000, 'x') + "\n", "too large"},
        BadFile{"folder in its place", "<dir>", "unreadable"},
        // Would block the start in open() for good.
        BadFile{"named pipe", "<fifo>", "not a plain file"},
        // Would be read whole before any size check.
        BadFile{"link to a device", "<link>/dev/zero", "a link"},
        BadFile{"link to a record", "<link>good", "a link"}),
    [](const auto& p) {
      // GoogleTest allows only letters, digits and underscores in these names, so "not a number"
      // becomes "not_a_number". The cast is needed because `isalnum` is undefined for negative
      // values.
      std::string n = p.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(DesktopStoreTest, AnUnknownKeyBesideTheAnswerIsKeptAndTheAnswerRead) {
  std::ofstream(iniPath()) << "[PelloraGDPR]\nconsentPicked=1\nfromANewerVersion=maybe\n";
  auto s = open(dir.path());
  EXPECT_EQ(s->getNumber(kKey), 1.0);
  // Writing one key must carry over the rest of the file, so that a version which knows the other
  // key still finds it.
  s->setNumber(kKey, 0);
  std::string text = readFile(iniPath());
  EXPECT_NE(text.find("fromANewerVersion=maybe"), std::string::npos) << text;
  EXPECT_EQ(open(dir.path())->getNumber(kKey), 0.0);
  EXPECT_EQ(dir.entries(), std::set<std::string>{"PelloraGDPR.ini"});
}

TEST_F(DesktopStoreTest, TemporariesOfAnInterruptedWriteAreRemovedAtOpen) {
  std::ofstream(iniPath()) << "[PelloraGDPR]\nconsentPicked=1\n";
  // A leftover is known by the store's file name, a dot and six more characters. Their content
  // breaks off in the middle, as after an interrupted write.
  for (const char* n : {"PelloraGDPR.ini.A1b2C3", "PelloraGDPR.ini.zzzzzz"})
    std::ofstream(dir / n) << "[PelloraGDPR]\nconsentPicked=";
  // Not ours, or not such a temporary: left alone.
  const std::set<std::string> kept = {"PelloraGDPR.ini", "PelloraGDPR.ini.corrupt-20260101-000000",
                                      "Other.ini.A1b2C3", "PelloraGDPR.ini.short", "notes.txt"};
  for (const auto& n : kept)
    if (n != "PelloraGDPR.ini") std::ofstream(dir / n) << "x";
  // "Folder" has six characters too, so the name fits the pattern; it stays because it is a
  // directory.
  fs::create_directory(dir / "PelloraGDPR.ini.Folder");

  auto s = open(dir.path());
  EXPECT_EQ(s->getNumber(kKey), 1.0);
  std::set<std::string> expected = kept;
  expected.insert("PelloraGDPR.ini.Folder");
  EXPECT_EQ(dir.entries(), expected);
  // One line for each of the two files removed.
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(DesktopStoreTest, HandWrittenFileReadsAndKeepsItsOtherContent) {
  // The blanks around the equals sign must not matter when reading, and the comment and the other
  // group must survive the write.
  std::ofstream(iniPath()) << "# kept\n[Other]\nx=2\n\n[PelloraGDPR]\nconsentPicked = 0\n";
  auto s = open(dir.path());
  EXPECT_EQ(s->getNumber(kKey), 0.0);
  s->setNumber(kKey, 1);
  std::string text = readFile(iniPath());
  EXPECT_NE(text.find("# kept"), std::string::npos) << text;
  EXPECT_NE(text.find("x=2"), std::string::npos) << text;
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(DesktopStoreTest, FailedWriteIsLoggedAndTheValueLastsTheRun) {
  // A folder that cannot be made: its parent is a plain file.
  std::ofstream(dir / "file") << "x";
  auto s = open(dir / "file/sub");
  s->setNumber(kKey, 1);
  // The value is kept in memory although it could not be saved, so the answer holds until the
  // program ends. Reading it back adds no second log line.
  EXPECT_EQ(s->getNumber(kKey), 1.0);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("cannot make the folder"), std::string::npos) << log.lines()[0];
}

TEST_F(DesktopStoreTest, ValuesAndNamesAFileCannotHoldStayInMemoryAndAreLogged) {
  auto s = open(dir.path());
  s->setNumber(kKey, 1);
  // An equals sign would end the key early in the file, and infinity would be refused on reading.
  // Both are kept in memory and stay out of the file.
  s->setNumber("bad=key", 2);
  s->setNumber("inf", std::numeric_limits<double>::infinity());
  EXPECT_EQ(s->getNumber("bad=key"), 2.0);
  EXPECT_EQ(log.countContaining("kept for this run only"), 2u);
  // The file stays readable for the next run.
  log.clear();
  EXPECT_EQ(open(dir.path())->getNumber(kKey), 1.0);
  EXPECT_TRUE(log.lines().empty());

  platform::DesktopKeyValueStoreFactory f(dir.path(), log);
  // Used as a file name, this would lead out of the folder. The store still works, but in memory,
  // and nothing is written beside the folder.
  auto escaping = f.open("../escape");
  escaping->setNumber(kKey, 1);
  EXPECT_EQ(escaping->getNumber(kKey), 1.0);
  EXPECT_EQ(log.countContaining("not usable as a file name"), 1u);
  EXPECT_FALSE(fs::exists(dir / "../escape.ini"));
}

TEST(MemoryStoreTest, ReopeningByNameSeesEarlierValues) {
  // The values belong to the factory, not to the stores it opens, so they outlast the temporary
  // stores used here.
  platform::MemoryKeyValueStoreFactory f;
  f.preset(kStore, kKey, 0);
  EXPECT_EQ(f.open(kStore)->getNumber(kKey), 0.0);
  f.open(kStore)->setNumber(kKey, 1);
  EXPECT_EQ(f.open(kStore)->getNumber(kKey), 1.0);
  EXPECT_EQ(f.open("Other")->getNumber(kKey), std::nullopt);
  EXPECT_EQ(f.values(kStore).at(kKey), 1.0);
  // One `setNumber` was made; the preset does not count as a write, so a test can prepare values
  // and still count what the code under test saved.
  EXPECT_EQ(f.writes(), 1);
}

}  // namespace
