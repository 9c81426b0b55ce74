#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

enum class AdsMode { House, None, Scripted };

// The largest screen side the app lays out and draws: a frame of 8192 x 8192 is 256 MB.
inline constexpr int kMaxScreenSide = 8192;

struct Options {
  int width = 1280;
  int height = 800;
  bool headless = false;
  // Screen pixels per pixel at 1x; set by the window from the display, 1 headless.
  double density = 1;
  std::optional<std::string> script;  // a file, or "-" for standard input
  std::uint64_t seed = 0;
  bool seedGiven = false;
  std::optional<AdsMode> ads;  // default: house in the window, scripted headless
  std::optional<std::string> dataDir;
  std::optional<std::string> picturesDir;
  std::string artFile;
  bool help = false;
  bool version = false;
  // The window covers the whole screen from the start.
  bool fullscreen = false;
  // The debug log goes to standard error too (headless scripts print it as JSON either way).
  bool debug = false;
  // Headless only: play this many random events, checking the app's invariants after each.
  std::optional<long long> monkey;

  AdsMode adsMode() const { return ads.value_or(headless ? AdsMode::Scripted : AdsMode::House); }
};

struct ParseResult {
  Options options;
  std::string error;  // one line naming the option; empty when fine
};

ParseResult parseOptions(const std::vector<std::string>& args, std::string defaultArtFile);
std::string usage();

}  // namespace frontend
