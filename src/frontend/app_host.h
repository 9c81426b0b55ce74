#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_root.h"
#include "art/art_library.h"
#include "engine/bitmap.h"
#include "engine/clock.h"
#include "engine/event_loop.h"
#include "engine/stage.h"
#include "frontend/options.h"
#include "render/pixel_hit_tester.h"
#include "render/renderer.h"

namespace frontend {

// Everything one run of the app needs, wired together: the clock and event loop, the stage,
// the art, the platform services chosen by the options, the renderer and the app itself.
class AppHost {
 public:
  // Throws art::LoadError for unusable art and std::runtime_error for other start-up failures.
  AppHost(const Options& options, std::unique_ptr<engine::Clock> clock);
  ~AppHost();

  // Creates the app's root (the start screen) as the first event.
  void start();

  engine::EventLoop& loop() { return *loop_; }
  engine::Clock& clock() { return *clock_; }
  engine::Stage& stage() { return *stage_; }
  app::AppRoot& app() { return *app_; }
  render::Renderer& renderer() { return renderer_; }
  const Options& options() const { return options_; }

  // The screen changes size; sides above the largest the app draws are clamped, with a
  // debug line saying so.
  void resizeScreen(int w, int h);

  // Screen pixels per pixel at 1x, once the window knows it (the house banner's cap follows).
  void setDensity(double density);

  // Debug lines go to the listener only, not to standard error.
  void quietLog();

  // Runs `line` for every debug-log line as it is written.
  void setLogListener(std::function<void(const std::string&)> listener);
  std::vector<std::string> openedUrls() const;

  // Scripted answers; false when the running services cannot take them.
  bool scriptConsent(bool required);
  bool scriptBannerReady(bool ready);
  bool scriptInterstitialReady(bool ready);
  std::optional<std::vector<std::string>> adCalls() const;
  void queueRandom(const std::vector<double>& draws);
  bool scriptPermission(const std::string& answer);  // grant, deny, fail
  bool scriptPhotos(bool supported);

  // What the keys ask of the host: full screen on or off (the window follows it), and the end
  // of the run (the window or the script runner stops; pictures being written finish first).
  bool fullScreenWanted() const { return fullScreen_; }
  void setFullScreenWanted(bool on) { fullScreen_ = on; }
  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }

  // Where saved pictures go: the --pictures-dir folder itself, else Pictures/Dollmaker.
  static std::string picturesFolder(const Options& options);
  // Blocks until every picture handed to the photo library is written or has failed; its
  // outcome is then queued as an event (the headless runner calls this before a wait).
  void finishBackgroundWork();

  // The screen as the window shows it.
  const engine::Bitmap& frame();
  // A frame as the window would draw it, for a run no one watches (the monkey): the cache and
  // the hit test's layers as after frame(), but no screen-size bitmap is kept for it.
  void drawUnseenFrame();
  // Waits for the pictures being made ahead (a zoom) and puts them in place, so that the next
  // frame shows them: headless, what an event started is done before the script goes on.
  void finishDrawingAhead();
  // Both of the above: what an event started off the loop (a picture being written, rasters
  // drawn ahead for a zoom) is done before the clock moves on, so a run replays exactly. The
  // headless runner, the monkey and the in-process test harness all settle this way.
  void settle() {
    finishBackgroundWork();
    finishDrawingAhead();
  }

 private:
  // The service objects themselves; the app borrows them as one app::Services.
  struct OwnedServices;
  // The constructor's steps, each a reason of its own.
  void makeFirstFrameAhead();
  void makeDesktopServices();
  void makeAdService(engine::Node& overlay);
  void makePictureServices();

  Options options_;
  std::unique_ptr<engine::Clock> clock_;
  std::unique_ptr<engine::EventLoop> loop_;
  std::unique_ptr<engine::Stage> stage_;
  std::unique_ptr<art::ArtLibrary> art_;
  std::unique_ptr<OwnedServices> services_;
  render::Renderer renderer_;
  std::unique_ptr<render::PixelHitTester> hitTester_;
  std::unique_ptr<app::AppRoot> app_;
  engine::Bitmap frame_;
  std::future<engine::Bitmap> firstFrame_;  // the window's first frame_, made while the art loads
  bool fullScreen_ = false;
  bool quit_ = false;
  std::uint64_t frameChanges_ = 0;  // the stage's change count frame_ was drawn at
};

}  // namespace frontend
