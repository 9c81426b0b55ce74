#include "frontend/app_builder.h"

#include <iostream>
#include <string>
#include <utility>

#include "frontend/script.h"

namespace frontend {

AppBuilder::AppBuilder(const Options& options, StartTimes& times)
    : thread_([this, &options, &times] { build(options, times); }) {}
AppBuilder::~AppBuilder() {
  if (thread_.joinable()) thread_.join();
}

std::unique_ptr<AppHost> AppBuilder::take() {
  if (thread_.joinable()) thread_.join();
  if (failure_) std::rethrow_exception(failure_);
  return std::move(built_);
}
void AppBuilder::join() {
  if (thread_.joinable()) thread_.join();
}

void AppBuilder::build(const Options& options, StartTimes& times) {
  try {
    auto h = std::make_unique<AppHost>(options, std::make_unique<engine::SteadyClock>());
    times.artLoaded = StartTimes::Clock::now();
    if (options.script)
      h->setLogListener([](const std::string& line) {
        std::cout << "{\"log\":" << jsonString(line) << "}\n" << std::flush;
      });
    h->start();
    times.appBuilt = StartTimes::Clock::now();
    h->frame();
    times.frameDrawn = StartTimes::Clock::now();
    built_ = std::move(h);
  } catch (...) {
    failure_ = std::current_exception();
  }
}

}  // namespace frontend
