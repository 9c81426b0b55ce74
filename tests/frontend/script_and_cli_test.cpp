// The script language and the command line: what a bad line or a bad value gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "run_app.h"

namespace {

// Runs a script in a data folder of its own, named after the test, and removes that folder before
// returning. A test can therefore check what the AppRun holds, but no file the app wrote under
// that folder.
AppRun run(const std::string& name, const std::string& script, const std::string& args = "") {
  auto dir = scratchDir("script-" + name);
  auto r =
      runApp(script, "--size 540x960 --data-dir '" + (dir / "data").string() + "' " + args, dir);
  std::filesystem::remove_all(dir);
  return r;
}

TEST(Script, BadLinesFailWithTheirLineNumber) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"dump AppRoot\nfly away\n", "script:2: unknown command 'fly'"},
      {"tap NoSuchNode\n", "script:1: no node 'NoSuchNode' on the scene"},
      {"# fine\n\ntap optIn_Btn\n", "script:3: node 'optIn_Btn' is not shown"},
      {"wait soon\n", "script:1: milliseconds 'soon' is not a whole number"},
      {"random 0.5 1.0\n", "script:1: draw '1.0' is not in [0, 1)"},
      {"get nothing\n", "script:1: unknown field 'nothing'"},
      {"resize 10\n", "script:1: usage: resize W H"},
  };
  // The cases can share one folder name because run() removes the folder after each, so nothing
  // stored by one script reaches the next.
  for (auto c : cases) {
    auto r = run("bad", c.script);
    EXPECT_EQ(r.exitCode, 2) << c.script;
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
  }
  // The house interstitial covers the editor until it is closed.
  auto dir = scratchDir("covered");
  std::string data = "--size 540x960 --data-dir '" + (dir / "data").string() + "'";
  auto first = runApp("ads consent required\ntap optIn_Btn\n", data, dir / "a");
  // Both runs share one data folder, so the second starts from what the first stored there. If the
  // first fails, the second says nothing about covering, hence the assert.
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  auto covered =
      runApp("tap Firstbutton\nwait 300\ntap Gotocolors\n", data + " --ads house", dir / "b");
  EXPECT_EQ(covered.exitCode, 2);
  // The node's name has no closing quote here, so the check also holds when more text follows
  // "HouseInterstitial" in the name.
  EXPECT_NE(covered.errors.find("script:3: node 'Gotocolors' is covered by 'HouseInterstitial"),
            std::string::npos)
      << covered.errors;
  std::filesystem::remove_all(dir);
}

// 8193 is one past the largest side. In "-- a.png --" the first "--" ends the options, so the
// second counts as a file name and is refused as a second picture; "-x.png" without a "--" before
// it is read as an option.
TEST(CommandLine, BadValuesNameTheOption) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {{"--size 12", "--size"},
               {"--size 8193x100", "from 1 to 8192"},
               {"--ads maybe", "--ads"},
               {"--seed -4", "--seed"},
               {"--frobnicate", "unknown option '--frobnicate'"},
               {"a.png b.png", "only one picture can be opened: 'b.png' is a second"},
               {"-- a.png --", "only one picture can be opened: '--' is a second"},
               {"-x.png", "unknown option '-x.png'"}};
  for (auto c : cases) {
    // popen hands over standard output alone, so standard error is joined to it; whatever the app
    // prints on either stream then counts towards the one line allowed below.
    std::string cmd = std::string("'") + DOLLMAKER_BIN + "' " + c.args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    char buf[512] = {};
    std::string out;
    while (fgets(buf, sizeof buf, p)) out += buf;
    // The pipe has been read to its end by now, so the child is not left blocked on a full pipe
    // while pclose waits for its status.
    int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.args;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one line: " << out;
  }
}

}  // namespace

#include "platform/text_safety.h"

namespace {

// validUtf8 puts one U+FFFD for each bad byte, not one for each broken sequence: the two bytes of
// the cut-short case give two. It keeps control bytes, which are valid UTF-8. printable writes
// both kinds as \xHH and leaves whole multi-byte characters alone.
TEST(TextSafety, InvalidUtf8IsReplacedAndControlBytesEscaped) {
  struct Case {
    // Some literals below are split after a hex escape, because such an escape takes in all hex
    // digits that follow: "\xFFb" in one piece would read the b as part of the number.
    std::string in, utf8, shown;
  } cases[] = {
      {"plain", "plain", "plain"},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80",
       "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       "a\\xFFb"},
      {"\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD", "\\xC0\\x80"},                       // overlong NUL
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "\\xED\\xA0\\x80"},  // surrogate
      {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD", "\\xE2\\x82"},                       // cut short
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
       "\\xF4\\x90\\x80\\x80"},
      {"bell\x07\x1B[31m", "bell\x07\x1B[31m", "bell\\x07\\x1B[31m"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::validUtf8(c.in), c.utf8) << c.in;
    EXPECT_EQ(platform::printable(c.in), c.shown) << c.in;
  }
}

// The limit counts the bytes as shown, without the three dots, and text that just fits gets no
// dots. "ab" and the four bytes of "\x1B" make 6, so limit 5 stops after "ab" and limit 6 keeps
// the escape. In the last case "a" and one two-byte character make 3; a second would make 5, past
// the limit of 4.
TEST(TextSafety, LongTextIsCutBetweenCharactersAndEscapes) {
  struct Case {
    std::string in;
    std::size_t limit;
    std::string shown;
  } cases[] = {
      {"abcdef", 6, "abcdef"},
      {"abcdefg", 6, "abcdef..."},
      {"ab\x1B"
       "cd",
       5, "ab..."},  // the escape would pass the limit
      {"ab\x1B"
       "cd",
       6, "ab\\x1B..."},
      {"a\xC3\xA9\xC3\xA9", 4, "a\xC3\xA9..."},  // never half a character
  };
  for (const auto& c : cases) EXPECT_EQ(platform::printable(c.in, c.limit), c.shown) << c.in;
  const std::string q = platform::quote(std::string(100'000, 'q'));
  // The quotes and the dots come on top of kQuoteLimit, so the result is five bytes longer than
  // the limit.
  EXPECT_EQ(q, "'" + std::string(platform::kQuoteLimit, 'q') + "...'");
}

TEST(Script, HostileScriptsGetOneCleanLine) {
  auto dir = scratchDir("hostile");
  // A folder given as the script.
  std::string cmd = std::string("'") + DOLLMAKER_BIN + "' --headless --script '" + dir.string() +
                    "' >'" + (dir / "o").string() + "' 2>'" + (dir / "e").string() + "'";
  int status = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream err(dir / "e");
  std::string e((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(e.find("it is a folder"), std::string::npos) << e;
  EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;

  // Bytes that are no text reach neither the JSON nor the terminal raw.
  auto dumped = run("bad-bytes", "dump No\xFFNode\ntap \x1B[2Jgone\x01\n");
  EXPECT_EQ(dumped.exitCode, 2);
  ASSERT_FALSE(dumped.outputs().empty());
  const std::string line = dumped.outputs()[0];
  // Text that validUtf8 returns unchanged was valid already.
  EXPECT_EQ(platform::validUtf8(line), line);
  EXPECT_NE(line.find("No\xEF\xBF\xBDNode"), std::string::npos) << line;
  EXPECT_NE(dumped.errors.find("script:2: no node '\\x1B[2Jgone\\x01'"), std::string::npos)
      << dumped.errors;
  EXPECT_EQ(dumped.errors.find('\x1B'), std::string::npos);
  std::filesystem::remove_all(dir);
}

// The debug log goes to standard error only with --debug; a script prints it as JSON always.
TEST(CommandLine, DebugLinesReachTheTerminalOnlyWithDebug) {
  // The JSON log is checked alike in both runs; only what reaches standard error may differ.
  const char* script = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";
  for (bool debug : {false, true}) {
    auto r = run(debug ? "debug" : "quiet", script, debug ? "--debug" : "");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    auto logs = r.allLogs();
    EXPECT_NE(std::find(logs.begin(), logs.end(), "eventcalled"), logs.end());
    EXPECT_NE(
        std::find_if(logs.begin(), logs.end(), [](auto& l) { return l.rfind("url_txt:", 0) == 0; }),
        logs.end());
    // One comparison covers both runs: each text must be there with --debug and absent without it.
    // The two with a line break must also end their line, while "url_txt:" has more text after it.
    for (const char* line : {"url_txt:", "mode1\n", "eventcalled\n"})
      EXPECT_EQ(r.errors.find(line) != std::string::npos, debug)
          << line << " on stderr: " << r.errors;
  }
}

// What editors and file managers hand the app: a byte-order mark ahead of the first line,
// paths with spaces, a file whose name starts with a dash.
TEST(Script, PathsAndNamesAsUsersHaveThem) {
  // The first command gives its answer only if the byte-order mark is not taken as part of the
  // word "get". The two spaces after the last path must be dropped, while those inside it stay.
  auto dir = scratchDir("paths");
  const std::string spaced = (dir / "my dolls" / "a picture.png").string();
  std::filesystem::create_directories(dir / "my dolls");
  auto r = run("bom", "\xEF\xBB\xBFget zoomstate\ncapture " + spaced + "\nopen " + spaced + "  \n");
  // An open that fails is reported as "ok":false and does not count as a script error, so the run
  // still ends with 0.
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(r.has(field("zoomstate", "null")));
  EXPECT_TRUE(std::filesystem::exists(spaced));
  // A capture holds no doll: the whole path was read, up to its last character.
  EXPECT_NE(r.line("{\"open\":").find("\"open\":\"" + spaced + "\",\"ok\":false"),
            std::string::npos)
      << r.line("{\"open\":");

  // After "--" a name that looks like an option is a file.
  std::filesystem::copy_file(spaced, dir / "-x.png");
  std::ofstream(dir / "s.txt") << "get zoomstate\n";
  // The command changes into the folder first, so that the argument itself starts with a dash; a
  // full path would start with a slash and test nothing.
  const std::string cmd = "cd '" + dir.string() + "' && '" + DOLLMAKER_BIN +
                          "' --headless --debug --script s.txt -- -x.png >o 2>e";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
  std::ifstream err(dir / "e");
  const std::string e((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(e.find("open failed: -x.png: the picture holds no doll"), std::string::npos) << e;
  std::filesystem::remove_all(dir);
}

// On the terminal a debug line quotes at most 300 bytes of a name and shows line breaks.
TEST(CommandLine, DebugLinesCutLongNamesAndShowLineBreaks) {
  // "/nowhere/" is 9 bytes, so 291 of the 2000 n's fill the 300 that are shown. The second name
  // holds a carriage return, which does not end a script line and so stays in the name, to come
  // out as \x0D.
  const std::string longName = "/nowhere/" + std::string(2000, 'n') + ".png";
  auto r = run("long-name", "open " + longName + "\nopen /nowhere/two\rlines\n", "--debug");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_NE(r.errors.find("open failed: /nowhere/" + std::string(291, 'n') + "... No such file"),
            std::string::npos)
      << r.errors.substr(0, 400);
  EXPECT_NE(r.errors.find("open failed: /nowhere/two\\x0Dlines: "), std::string::npos) << r.errors;
  // The JSON line keeps the whole name.
  EXPECT_NE(r.line("{\"log\":\"open failed: /nowhere/").find(longName), std::string::npos);
}

// 9000 is cut to 8192 and the 300 is kept. 8192x8192 lies right on the bound and must log nothing,
// hence a count of one. The command line differs: it refuses a side of 8193 with exit code 2.
TEST(Script, ScreenSidesAreBounded) {
  auto r = run("clamp", "resize 9000 300\nresize 8192 8192\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  auto logs = r.logs();
  EXPECT_NE(std::find(logs.begin(), logs.end(), "size clamped to 8192x300"), logs.end());
  EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                          [](const std::string& l) { return l.rfind("size clamped", 0) == 0; }),
            1);
}

}  // namespace

namespace {

// What one run of the binary left behind; exitCode is -1 when the process did not exit by itself,
// as after a signal.
struct Shell {
  int exitCode;
  std::string out, err;
};

// Runs the binary with `args` put into the shell command as they are, so a path among them must
// bring its own quotes. Both streams go to files in a scratch folder, which are read before the
// folder is removed.
Shell shell(const std::string& args) {
  auto dir = scratchDir("monkey-shell");
  std::string cmd = std::string("'") + DOLLMAKER_BIN + "' " + args + " >'" + (dir / "o").string() +
                    "' 2>'" + (dir / "e").string() + "'";
  int status = std::system(cmd.c_str());
  auto slurp = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // WEXITSTATUS means something only after a normal exit. Without the -1, a run ended by a signal
  // could pass for one that returned 0.
  Shell r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "o"), slurp(dir / "e")};
  std::filesystem::remove_all(dir);
  return r;
}

TEST(Monkey, ARunEndsWithOneLineAndReplaysFromItsSeed) {
  auto a = shell("--headless --monkey 300 --seed 42 --size 540x960");
  ASSERT_EQ(a.exitCode, 0) << a.err;
  EXPECT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 1) << a.out;
  // The number of taps is left open here; the second run below, with the same seed, must repeat
  // the whole line and with it that number.
  const std::regex done(R"(^\{"monkey":\{"events":300,"seed":42,"taps":\d+,"failed":null\}\}\n$)");
  EXPECT_TRUE(std::regex_match(a.out, done)) << a.out;
  EXPECT_EQ(shell("--headless --monkey 300 --seed 42 --size 540x960").out, a.out);
}

// Refused are a script beside the monkey, a monkey without --headless, and a run of zero events.
TEST(Monkey, RefusesScriptsAndWindows) {
  for (const char* args :
       {"--headless --monkey 10 --script -", "--monkey 10", "--headless --monkey 0"}) {
    auto r = shell(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.err.find("--monkey"), std::string::npos) << r.err;
  }
}

// Art whose eyebrow starts hidden breaks the eyebrow rule on the first editor frame.
TEST(Monkey, ABrokenRuleStopsTheRunAndNamesItsStep) {
  auto dir = scratchDir("monkey-art");
  std::ifstream in(std::string(DOLL_ART_DIR) + "/dollmaker.svg");
  std::string art((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string from = "<g id=\"Eyebrow\" doll:kind=\"paged\"";
  // The text must match the art file to the letter. If it were not found, replace() would throw on
  // the npos position instead of giving a readable failure.
  ASSERT_NE(art.find(from), std::string::npos);
  art.replace(art.find(from), from.size(), from + " doll:visible=\"false\"");
  std::ofstream(dir / "art.svg") << art;
  // 20000 is just an upper bound: the rule breaks long before, once the editor shows.
  auto r = shell("--headless --monkey 20000 --seed 3 --art '" + (dir / "art.svg").string() + "'");
  std::filesystem::remove_all(dir);
  // A broken rule ends with 1, which sets it apart from the 2 that a wrong option or script line
  // gets.
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      r.out, m,
      std::regex(
          R"(^\{"monkey":\{"events":(\d+),"seed":3,"failed":"eyebrow-rule","step":(\d+)\}\}\n$)")))
      << r.out;
  // The events played equal the failing step, so nothing was played after the rule broke.
  EXPECT_EQ(m[1], m[2]);
  EXPECT_NE(r.err.find("replay with --seed 3"), std::string::npos) << r.err;
}

// The buttons the units hook are checked against the art at start, as the listed nodes are:
// an item page's random button missing, or drawn as a plain group, is refused with its name.
TEST(ArtCheck, AHookedButtonMissingOrNotAButtonIsRefusedByName) {
  std::ifstream in(std::string(DOLL_ART_DIR) + "/dollmaker.svg");
  const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string button = "<g id=\"Cat2random3\" doll:kind=\"button\"";
  ASSERT_NE(shipped.find(button), std::string::npos);
  // The first case keeps the button but under another id, so the name is missing; the second keeps
  // the id and changes the kind.
  struct Case {
    const char* name;
    const char* replacement;
    const char* message;
  } cases[] = {
      {"missing", "<g id=\"Cat2random3gone\" doll:kind=\"button\"",
       "missing node 'Cat2random3' (needed by the app)"},
      {"not-a-button", "<g id=\"Cat2random3\" doll:kind=\"group\"",
       "node 'Cat2random3' must be a button"},
  };
  for (const Case& c : cases) {
    auto dir = scratchDir(std::string("art-check-") + c.name);
    // Each case edits a fresh copy of the shipped art, so that the first replacement does not hide
    // the text the second looks for.
    std::string art = shipped;
    art.replace(art.find(button), button.size(), c.replacement);
    std::ofstream(dir / "art.svg") << art;
    // One event is the least the monkey accepts, and enough here, since the art is refused at
    // start.
    auto r = shell("--headless --monkey 1 --art '" + (dir / "art.svg").string() + "'");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.out << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
  }
}

}  // namespace
