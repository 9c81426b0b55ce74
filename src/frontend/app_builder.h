#pragma once

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include "frontend/app_host.h"
#include "frontend/options.h"
#include "frontend/start_times.h"

namespace frontend {

// The app is built and its first frame drawn on the app's worker pool while SDL opens the
// window: one waits on the art and librsvg, the other mostly on the display server (a cold
// start went from about 240 to 200 ms on a 1080 x 1920 window).
class AppBuilder {
 public:
  AppBuilder(const Options& options, StartTimes& times);
  ~AppBuilder();
  AppBuilder(const AppBuilder&) = delete;
  AppBuilder& operator=(const AppBuilder&) = delete;

  // The built app; what the building threw is thrown here.
  std::unique_ptr<AppHost> take();
  // Waits until the building has ended.
  void join();

 private:
  void build(const Options& options, StartTimes& times);

  std::unique_ptr<AppHost> built_;
  std::exception_ptr failure_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;  // under mutex_
};

}  // namespace frontend
