/*
 * Checks the log that writes lines to a stream and the browser that hands addresses to the
 * system's opener. The log tests read a temporary file back and compare it with what a listener
 * heard. The browser tests cover the site address, the filter for web addresses, and then a real
 * child process: a small script named xdg-open is put first on the path, and its exit is awaited
 * and looked for in the log. That last test changes the PATH of the whole process and puts it back
 * at the end.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "engine/event_loop.h"
#include "platform/desktop/desktop_browser.h"
#include "recording_browser.h"
#include "recording_debug_log.h"
#include "platform/desktop/stderr_debug_log.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Flushes what is still buffered, then reads from the start. Reading on to the end leaves the
// position there, so a later write would be appended and the function can be called again.
std::string contents(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  char buf[256];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) s.append(buf, n);
  return s;
}

TEST(StderrDebugLogTest, WritesExactLinesOnePerLineAndTellsTheListener) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  platform::StderrDebugLog log(f);
  std::vector<std::string> heard;
  log.setListener([&](const std::string& l) { heard.push_back(l); });

  log.line("Banner Not Ready");
  log.line("Inters Not Ready");
  // Each line break character turns into one space, so the entry reads "two lines " with a space
  // at its end.
  log.line("two\nlines\r");  // must not break the one-line-per-entry rule
  log.line("");
  EXPECT_EQ(contents(f), "Banner Not Ready\nInters Not Ready\ntwo lines \n\n");
  // The listener gets the same cleaned text as the stream, without the closing newline, and an
  // empty entry counts as one too.
  EXPECT_EQ(heard, (std::vector<std::string>{"Banner Not Ready", "Inters Not Ready", "two lines ", ""}));

  // Quiet stream (a runner that prints the lines itself): the listener still hears all.
  log.setEchoToStream(false);
  log.line("mode1");
  EXPECT_EQ(contents(f), "Banner Not Ready\nInters Not Ready\ntwo lines \n\n");
  EXPECT_EQ(heard.back(), "mode1");
  std::fclose(f);
}

TEST(BrowserTest, SiteUrlAlwaysEndsWithSlashSoPagesAppend) {
  struct Case {
    const char* given;
    std::string expected;
  };
  // A missing slash is added, a present one is not doubled, and an empty address falls back to the
  // default, which must itself end in a slash.
  for (const Case& c : {Case{"https://maker.example", "https://maker.example/"},
                        Case{"https://maker.example/", "https://maker.example/"},
                        Case{"", std::string(platform::kDefaultSiteUrl)}}) {
    platform::RecordingBrowser b(c.given);
    EXPECT_EQ(b.siteUrl(), c.expected) << c.given;
  }
  EXPECT_EQ(platform::kDefaultSiteUrl.back(), '/');
}

TEST(BrowserTest, OnlyWebAddressesAreHandedToTheSystem) {
  struct Case {
    const char* url;
    bool web;
  };
  // The scheme may be in capitals, but a host must follow it, and blanks or line breaks are
  // refused. An entry like "-h" would look like an option to the opener's command line.
  for (const Case& c : {Case{"https://www.pellora.example/privacy-policy-apps/", true},
                        Case{"HTTP://host/", true},
                        Case{"file:///etc/passwd", false},
                        Case{"-h", false},
                        Case{"https://", false},
                        Case{"https://host/a b", false},
                        Case{"https://host/\n--flag", false},
                        Case{"javascript:alert(1)", false}})
    EXPECT_EQ(platform::isWebUrl(c.url), c.web) << c.url;

  engine::VirtualClock clock;
  engine::EventLoop loop(clock);
  platform::RecordingDebugLog log;
  platform::DesktopBrowser browser(loop, log);
  browser.open("file:///etc/passwd");
  // The refusal is logged within `open` itself; the loop has not run here.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("not an http or https address"), std::string::npos);
}

// The opener is started without a shell, and what becomes of it reaches the log on the loop.
TEST(DesktopBrowser, TheOpenersOutcomeIsLogged) {
  TempFolder dir;
  // Copied into a string before the first `setenv`, since that call may invalidate the pointer
  // `getenv` returned.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  auto withOpener = [&](const std::string& body) {
    std::string bin = dir / "bin";
    fs::remove_all(bin);
    fs::create_directories(bin);
    if (!body.empty()) {
      std::ofstream(bin + "/xdg-open") << "#!/bin/sh\n" << body << "\n";
      fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
    }
    // Without an opener of ours, none at all: the machine may have its own.
    ::setenv("PATH", (body.empty() ? bin : bin + ":" + path).c_str(), 1);
  };
  // Runs the loop until the opener has had its say (or a generous while has passed).
  auto settle = [](engine::EventLoop& loop, platform::RecordingDebugLog& log, const std::string& done) {
    // The opener is a real process, which the virtual clock knows nothing about, so this waits in
    // real time: at most 500 steps of 10 ms, about 5 seconds. It stops at the first log line or
    // once the script has written its file.
    for (int i = 0; i < 500 && log.lines().empty() && !fs::exists(done); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      loop.runDue();
    }
    // The file appears before the script ends. The failing opener exits with 4 only after writing
    // it, so its outcome needs this extra moment and one more run of the loop to reach the log.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    loop.runDue();
  };
  // Holds characters a shell would act on, such as `$(`, `?` and `&`. The script writes its first
  // argument to a file as it came, so any splitting or expansion would show in the comparison.
  const std::string url = "https://host/$(touch%20pwned)?a=1&b=2";
  const std::string args = dir / "args.txt";
  struct Case {
    const char* what;
    std::string opener;  // the script's body; empty: no opener on the path
    const char* logged;  // empty: nothing
  } cases[] = {
      {"works", "printf '%s' \"$1\" > '" + args + "'", ""},
      {"fails", "printf '%s' \"$1\" > '" + args + "'; exit 4", "exit code 4"},
      {"missing", "", "cannot start xdg-open"},
  };
  for (const auto& c : cases) {
    // A file left by the case before would end the wait at once and be taken for this opener's
    // output.
    fs::remove(args);
    withOpener(c.opener);
    engine::VirtualClock clock;
    engine::EventLoop loop(clock);
    platform::RecordingDebugLog log;
    platform::DesktopBrowser browser(loop, log);
    browser.open(url);
    settle(loop, log, args);
    if (*c.logged) {
      ASSERT_EQ(log.lines().size(), 1u) << c.what;
      EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
      EXPECT_NE(log.lines()[0].find(url), std::string::npos) << log.lines()[0];
    } else {
      // The message reads the first line only when the check fails, and then there is one.
      EXPECT_TRUE(log.lines().empty()) << c.what << ": " << log.lines()[0];
    }
    if (!c.opener.empty()) {
      std::ifstream in(args);
      std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(got, url) << c.what << ": the address arrives as one argument, untouched";
    }
  }
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
