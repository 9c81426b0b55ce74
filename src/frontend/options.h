#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

enum class AdsMode { House, None, Scripted };

// The largest screen side the app lays out and draws: a frame of 8192 x 8192 is 256 MB.
inline constexpr int kMaxScreenSide = 8192;
// The heights an exported picture may have.
inline constexpr int kMinExportHeight = 16, kMaxExportHeight = 16384;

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
  // A saved picture: the editor opens with its doll instead of the start doll.
  std::optional<std::string> openFile;
  // --export: the picture file (or, for several, the folder) written without a window, from
  // `sources` (saved pictures or doll codes), `exportHeight` pixels tall, with or without
  // the backdrop.
  std::optional<std::string> exportTo;
  std::optional<int> exportHeight;
  bool noBackdrop = false;
  // Every argument that is not an option or its value, in order.
  std::vector<std::string> sources;

  AdsMode adsMode() const { return ads.value_or(headless ? AdsMode::Scripted : AdsMode::House); }
};

struct ParseResult {
  Options options;
  std::string error;  // one line naming the option; empty when fine
};

ParseResult parseOptions(const std::vector<std::string>& args, std::string defaultArtFile);
std::string usage();

}  // namespace frontend
