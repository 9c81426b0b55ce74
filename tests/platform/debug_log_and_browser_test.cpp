#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/desktop_browser.h"
#include "platform/recording_browser.h"
#include "platform/recording_debug_log.h"
#include "platform/stderr_debug_log.h"

namespace {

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
  log.line("two\nlines\r");  // must not break the one-line-per-entry rule
  log.line("");
  EXPECT_EQ(contents(f), "Banner Not Ready\nInters Not Ready\ntwo lines \n\n");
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
  for (const Case& c : {Case{"https://www.pellora.example/privacy-policy-apps/", true},
                        Case{"HTTP://host/", true},
                        Case{"file:///etc/passwd", false},
                        Case{"-h", false},
                        Case{"https://", false},
                        Case{"https://host/a b", false},
                        Case{"https://host/\n--flag", false},
                        Case{"javascript:alert(1)", false}})
    EXPECT_EQ(platform::isWebUrl(c.url), c.web) << c.url;

  platform::RecordingDebugLog log;
  platform::DesktopBrowser browser(log);
  browser.open("file:///etc/passwd");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("not an http or https address"), std::string::npos);
}

}  // namespace
