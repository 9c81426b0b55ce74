// What a hostile or unlucky user can throw at the real program: file-size limits, endless and
// binary scripts, unusable pictures folders, terminal escapes and huge quotes, NUL bytes in
// paths. Every case ends with a clear line and the app (or its exit) as it should be.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_safety.h"
#include "run_app.h"
#include "scratch_mount.h"

namespace fs = std::filesystem;

namespace {

const char* kToEditor = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n";

struct Outcome {
  int exitCode = -1;
  std::string out, err;
  bool hasLog(const std::string& prefix) const {
    return out.find("{\"log\":" + jsonText(prefix)) != std::string::npos;
  }
  static std::string jsonText(const std::string& s) { return "\"" + s; }
};

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Runs the program headless on `scriptPath` with `args`, through bash so that `limit` (bash
// commands, e.g. "ulimit -f 20") applies to it alone; both outputs come back through pipes,
// which no file-size limit touches.
Outcome runBin(const std::string& scriptPath, std::vector<std::string> args,
               const std::string& limit = "") {
  int outPipe[2], errPipe[2];
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return {};
  std::vector<std::string> argv = {
      "/bin/bash", "-c",          (limit.empty() ? "" : limit + " && ") + "exec \"$@\"",
      "bash",      DOLLMAKER_BIN, "--headless",
      "--script",  scriptPath};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(outPipe[1], 1);
    ::dup2(errPipe[1], 2);
    int devnull = ::open("/dev/null", O_RDONLY);
    ::dup2(devnull, 0);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], devnull}) ::close(fd);
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    ::execv(cargv[0], cargv.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  Outcome o;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* into[2] = {&o.out, &o.err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[65536];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return o;
}

// Nothing on the terminal but printable UTF-8 and the newlines that end lines.
::testing::AssertionResult terminalSafe(const std::string& text) {
  for (unsigned char c : text)
    if ((c < 0x20 && c != '\n') || c == 0x7F)
      return ::testing::AssertionFailure()
             << "raw byte " << int(c) << " in: " << platform::printable(text);
  if (platform::validUtf8(text) != text) return ::testing::AssertionFailure() << "invalid UTF-8";
  return ::testing::AssertionSuccess();
}

long countLines(const std::string& s) { return std::count(s.begin(), s.end(), '\n'); }

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> o;
  std::error_code ec;
  if (fs::is_directory(folder, ec))
    for (const auto& e : fs::directory_iterator(folder)) o.push_back(e.path());
  return o;
}

class Scratch {
 public:
  explicit Scratch(const std::string& name) : dir_(scratchDir("hostile-" + name)) {}
  ~Scratch() {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }
  std::string at(const std::string& rel) const { return (dir_ / rel).string(); }
  std::string script(const std::string& text) const {
    writeFile(dir_ / "script.txt", text);
    return at("script.txt");
  }

 private:
  fs::path dir_;
};

// A file-size limit is a failed write: the picture and the consent record report it, nothing
// is left half written, and the app runs on to the end of the script.
TEST(Hostile, AFileSizeLimitFailsTheWriteNotTheApp) {
  {
    Scratch s("fsize-picture");
    Outcome o = runBin(
        s.script(std::string(kToEditor) +
                 "tap Savepicbutton\nwait 1\ndump checkMark\nget zoomstate\n"),
        {"--size", "540x960", "--data-dir", s.at("data"), "--pictures-dir", s.at("pictures")},
        "ulimit -f 20");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(o.hasLog("save failed: " + s.at("pictures") + "/dollmaker-")) << o.out;
    EXPECT_NE(o.out.find(".png: File too large\"}"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\"node\":\"checkMark\",\"exists\":true,\"visible\":false"),
              std::string::npos);
    EXPECT_NE(o.out.find("{\"field\":\"zoomstate\",\"value\":1}"), std::string::npos)
        << "the app went on";
    EXPECT_TRUE(filesIn(s.dir() / "pictures").empty()) << "no file, not even a part file";
  }
  {
    Scratch s("fsize-record");
    Outcome o = runBin(
        s.script("ads consent required\ntap optOut_Btn\nget consentPicked\n"),
        {"--size", "540x960", "--data-dir", s.at("data"), "--pictures-dir", s.at("pictures")},
        "ulimit -f 0");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(o.hasLog("store PelloraGDPR: cannot write " + s.at("data") + "/PelloraGDPR.ini: "))
        << o.out;
    EXPECT_NE(o.out.find("File too large; the value is kept for this run only"), std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("{\"field\":\"consentPicked\",\"value\":0}"), std::string::npos) << o.out;
    EXPECT_TRUE(filesIn(s.dir() / "data").empty()) << "no temporary file left";
  }
}

// Scripts that never end a line, or hold no text at all, end with one line naming the line.
TEST(Hostile, ScriptsWithoutBoundEndWithOneLine) {
  Scratch s("unbounded");
  writeFile(s.dir() / "huge-word.txt", std::string(100'000'000, 'w'));
  writeFile(s.dir() / "long-tap.txt",
            "get zoomstate\n# a note\ntap " + std::string(50'000'000, 'n') + "\n");
  // One line of exactly the limit is fine; the line after it is counted right.
  writeFile(s.dir() / "at-limit.txt", "#" + std::string(65535, 'x') + "\nbogus\n");
  struct Case {
    std::string script, error;
  } cases[] = {
      {"/dev/zero", "script:1: line longer than 65536 bytes\n"},
      {s.at("huge-word.txt"), "script:1: line longer than 65536 bytes\n"},
      {s.at("long-tap.txt"), "script:3: line longer than 65536 bytes\n"},
      {s.at("at-limit.txt"), "script:2: unknown command 'bogus'\n"},
  };
  for (const auto& c : cases) {
    Outcome o = runBin(c.script, {"--data-dir", s.at("data")});
    EXPECT_EQ(o.exitCode, 2) << c.script;
    EXPECT_EQ(o.err, c.error) << c.script;
  }
  // Random bytes: the first line with a word in it is refused, in one clean line.
  Outcome o = runBin("/dev/urandom", {"--data-dir", s.at("data")});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(countLines(o.err), 1) << o.err;
  EXPECT_EQ(o.err.rfind("script:", 0), 0u) << o.err;
  EXPECT_LT(o.err.size(), 700u) << o.err;
  EXPECT_TRUE(terminalSafe(o.err));
}

// Peak resident memory of a running process, in kB, from /proc.
long peakRssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string l; std::getline(in, l);)
    if (l.rfind("VmHWM:", 0) == 0) return std::stol(l.substr(6));
  return -1;
}

// A pipe is a live feed: each command's answer comes while the input is still open, and an
// endless one (as `yes 'get zoomstate'`) runs for as long as it lasts in bounded memory.
TEST(Hostile, AnEndlessPipeIsALiveFeedInBoundedMemory) {
  Scratch s("endless");
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  const std::string data = s.at("data");
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 2);
    for (int fd : {in[0], in[1], out[0], out[1], devnull}) ::close(fd);
    ::execl(DOLLMAKER_BIN, DOLLMAKER_BIN, "--headless", "--script", "-", "--data-dir", data.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  const std::string line = "get zoomstate\n";
  const std::string answer = "{\"field\":\"zoomstate\",\"value\":null}\n";
  ::signal(SIGPIPE, SIG_IGN);
  // One line in, its answer out, the input still open.
  ASSERT_EQ(::write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
  std::string got;
  while (got.find('\n') == std::string::npos) {
    pollfd p{out[0], POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 20'000), 1) << "no answer while the input is open";
    char buf[4096];
    ssize_t n = ::read(out[0], buf, sizeof buf);
    ASSERT_GT(n, 0);
    got.append(buf, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(got, answer);

  // Then as fast as it goes for 2 seconds.
  ::fcntl(in[1], F_SETFL, O_NONBLOCK);
  std::string flood;
  for (int i = 0; i < 4096; ++i) flood += line;
  std::size_t sentBytes = line.size(), pos = 0, answers = 1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  std::string tail;
  while (std::chrono::steady_clock::now() < until) {
    pollfd p[2] = {{in[1], POLLOUT, 0}, {out[0], POLLIN, 0}};
    if (::poll(p, 2, 100) <= 0) continue;
    if (p[0].revents & POLLOUT) {
      // An endless stream of whole lines: what a write leaves off, the next goes on from.
      ssize_t n = ::write(in[1], flood.data() + pos, flood.size() - pos);
      if (n > 0) {
        sentBytes += static_cast<std::size_t>(n);
        pos = (pos + static_cast<std::size_t>(n)) % flood.size();
      }
    }
    if (p[1].revents & POLLIN) {
      char buf[65536];
      ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n > 0) {
        tail.append(buf, static_cast<std::size_t>(n));
        answers += static_cast<std::size_t>(std::count(buf, buf + n, '\n'));
        if (tail.size() > answer.size()) tail.erase(0, tail.size() - answer.size());
      }
    }
  }
  const long peakKb = peakRssKb(pid);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(in[1]);
  ::close(out[0]);
  EXPECT_GT(answers, 1000u) << "answers kept coming";
  EXPECT_LE(answers, sentBytes / line.size());
  // It used to read everything before running anything: 736 MB after 3 seconds.
  EXPECT_GT(peakKb, 0);
  // The sanitizers' shadow memory and freed-block quarantine come on top of what the app holds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  constexpr long kBoundKb = 400 * 1024;
#else
  constexpr long kBoundKb = 150 * 1024;
#endif
  EXPECT_LT(peakKb, kBoundKb) << "peak memory " << peakKb << " kB";
}

// Headless with a photo library, a pictures folder that cannot take the picture is a failed
// save naming the file and the reason; only `photos unsupported` reads as no library.
TEST(Hostile, AnUnusablePicturesFolderSaysWhy) {
  Scratch s("folders");
  const fs::path d = s.dir();
  writeFile(d / "a-file", "not a folder");
  fs::create_symlink("loop-b", d / "loop-a");
  fs::create_symlink("loop-a", d / "loop-b");
  fs::create_symlink("nowhere", d / "dangling");
  ScratchMount ro(d / "ro", "ro,size=64k");
  struct Case {
    std::string folder;
    std::string reason;  // empty: the line `not supported.`
    std::string script = "";
  } cases[] = {
      {s.at("a-file"), "Not a directory"},
      {s.at("a-file/below"), "Not a directory"},
      {s.at("loop-a"), "Too many levels of symbolic links"},
      {s.at("dangling"), "No such file or directory"},
      {s.at("ro/below"), "Read-only file system"},
      {s.at(std::string(300, 'a')), "File name too long"},
      {s.at("fine"), "", "photos unsupported\n"},
  };
  for (const auto& c : cases) {
    if (c.reason == "Read-only file system" && !ro.ok()) continue;  // needs root to mount
    fs::remove_all(d / "data");
    Outcome o = runBin(
        s.script(std::string(kToEditor) + c.script + "tap Savepicbutton\nwait 1\nget zoomstate\n"),
        {"--size", "540x960", "--data-dir", s.at("data"), "--pictures-dir", c.folder});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    if (c.reason.empty()) {
      EXPECT_TRUE(o.hasLog("not supported.\"}")) << o.out;
      EXPECT_EQ(o.out.find("save failed"), std::string::npos) << o.out;
      EXPECT_FALSE(fs::exists(c.folder));
    } else {
      EXPECT_TRUE(o.hasLog("save failed: " + c.folder + "/dollmaker-")) << c.folder << "\n"
                                                                        << o.out;
      EXPECT_NE(o.out.find(".png: " + c.reason + "\"}"), std::string::npos) << c.folder << "\n"
                                                                            << o.out;
      EXPECT_EQ(o.out.find("not supported."), std::string::npos) << o.out;
    }
  }
  EXPECT_EQ(std::ifstream(d / "a-file").get(), 'n') << "the file in the folder's place is kept";
}

// Whatever a file or a script holds, standard error gets printable text only, and quotes
// of what was read are cut to a few hundred characters.
TEST(Hostile, StandardErrorGetsNoRawBytesAndShortQuotes) {
  Scratch s("stderr");
  // A consent record that would clear the terminal, ring it and set its title.
  fs::create_directories(s.dir() / "escape");
  writeFile(s.dir() / "escape/PelloraGDPR.ini",
            "\x1B]0;pwned\x07\x1B[2J\x9B"
            "31m\n");
  // A record of 60 KB of binary on one line after its group.
  std::string binary = "[PelloraGDPR]\n";
  for (int i = 0; binary.size() < 60'000; ++i) {
    unsigned char c = static_cast<unsigned char>((i * 7919 + 13) % 256);
    if (c != '\n' && c != '\r' && c != '=') binary.push_back(static_cast<char>(c));
  }
  fs::create_directories(s.dir() / "binary");
  writeFile(s.dir() / "binary/PelloraGDPR.ini", binary);
  const std::string word(60'000, 'w'), name(60'000, 'n');
  const std::string quoteCut = std::string(300, 'w') + "...'";
  struct Case {
    std::string label, dataDir, script;
    int exitCode;
    std::vector<std::string> shows;  // parts of the stderr
  } cases[] = {
      {"escapes in the record",
       "escape",
       "get consentPicked\n",
       0,
       {"\\x1B]0;pwned\\x07\\x1B[2J", "moved aside to " + s.at("escape/PelloraGDPR.ini.corrupt-")}},
      {"binary record",
       "binary",
       "get consentPicked\n",
       0,
       {"(not a key file: ", "...); moved aside to " + s.at("binary/PelloraGDPR.ini.corrupt-")}},
      {"a 60 KB word",
       "d1",
       "get zoomstate\n" + word + "\n",
       2,
       {"script:2: unknown command '" + quoteCut}},
      {"tap with a 60 KB name",
       "d2",
       "tap " + name + "\n",
       2,
       {"script:1: no node '" + std::string(300, 'n') + "...' on the scene"}},
      {"escapes in a script",
       "d3",
       "tap \x1B[2J\x07\xFF\n",
       2,
       {"script:1: no node '\\x1B[2J\\x07\\xFF' on the scene"}},
      {"a 60 KB draw",
       "d4",
       "random " + word + "\n",
       2,
       {"script:1: draw '" + quoteCut + " is not a number"}},
  };
  for (const auto& c : cases) {
    // --debug: the record's line is a debug-log line, which reaches the terminal only then.
    Outcome o = runBin(s.script(c.script), {"--debug", "--data-dir", s.at(c.dataDir)});
    EXPECT_EQ(o.exitCode, c.exitCode) << c.label << ": " << o.err;
    EXPECT_TRUE(terminalSafe(o.err)) << c.label;
    EXPECT_EQ(countLines(o.err), 1) << c.label << ": " << o.err;
    EXPECT_LT(o.err.size(), 1000u) << c.label;
    for (const auto& part : c.shows)
      EXPECT_NE(o.err.find(part), std::string::npos) << c.label << ": " << o.err;
    // Standard output stays valid JSON text, bounded as well.
    EXPECT_EQ(platform::validUtf8(o.out), o.out) << c.label;
    EXPECT_LT(o.out.size(), 2000u) << c.label;
  }
  // The option parser quotes what it was given the same way.
  Outcome o = runBin("/dev/null", {"--ads", "\x1B[2J" + std::string(5000, 'x')});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_TRUE(terminalSafe(o.err));
  EXPECT_NE(o.err.find("--ads: '\\x1B[2Jxxx"), std::string::npos) << o.err;
  EXPECT_LT(o.err.size(), 500u) << o.err;
}

// A path with a NUL byte is refused: the system would write to the part before it.
TEST(Hostile, APathWithANulByteIsRefused) {
  Scratch s("nul");
  const std::string cut = s.at("shot");
  Outcome o = runBin(s.script("capture " + cut + std::string("\0.png", 5) + "\n"),
                     {"--data-dir", s.at("data")});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.err, "script:1: capture: the path '" + cut + "\\x00.png' contains a NUL byte\n");
  EXPECT_FALSE(fs::exists(cut));
  // The same path without the NUL is written.
  Outcome fine = runBin(s.script("capture " + cut + ".png\n"), {"--data-dir", s.at("data")});
  EXPECT_EQ(fine.exitCode, 0) << fine.err;
  EXPECT_TRUE(fs::exists(cut + ".png"));
}

}  // namespace
