// The built-in monkey: random events against the real app, headless, with the invariants
// checked after each one. A failure names the rule and the step, and the seed replays it.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/keys/key_combo.h"
#include "frontend/app_host.h"
#include "frontend/monkey_invariants.h"
#include "frontend/run.h"
#include "frontend/script.h"
#include "items/worn_marks.h"
#include "memory/idle_memory.h"
#include "platform/desktop/seeded_random_source.h"
#include "render/raster_cache.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// A folder of the run's own, for what the user did not name, removed at its end. Its random
// part sits in the middle of a long path: a refused folder's name is drawn in the dialog
// shortened to its ends, so the same seed draws the same pixels in every run, whatever the
// folder's unique name.
struct ScratchFolder {
  fs::path parent, path;
  explicit ScratchFolder(const char* what) {
    std::string tmpl = (fs::temp_directory_path() / "dollmaker-monkey-XXXXXX").string();
    if (char* made = ::mkdtemp(tmpl.data())) {
      parent = made;
      std::error_code ec;
      path = parent / (std::string(what) + "-folder-of-this-monkey-run");
      fs::create_directory(path, ec);
    }
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!parent.empty()) fs::remove_all(parent, ec);
  }
};

bool shownOnScreen(engine::Node& n) {
  for (engine::Node* p = &n; p; p = p->parent())
    if (!p->visible() || p->ignoresTouches()) return false;
  return true;
}

void collectButtons(engine::Node& n, std::vector<engine::Node*>& out) {
  if (!n.visible() || n.ignoresTouches()) return;
  if (n.isButton()) out.push_back(&n);
  for (std::size_t i = 0; i < n.childCount(); ++i) collectButtons(*n.childAt(i), out);
}

bool isTool(const engine::Node& b) {
  static const char* const tools[] = {"Clearbutton", "Randomitembutton", "Randomcolorbutton",
                                      "zoombutton",  "Savepicbutton",    "Undobutton",
                                      "Redobutton"};
  for (const char* t : tools)
    if (b.name().starts_with(t)) return true;
  return false;
}

bool inItemsOrColours(const engine::Node& b) {
  for (const engine::Node* p = &b; p; p = p->parent())
    if (p->name() == "Panels2" || p->name() == "Panels2color") return true;
  return false;
}

bool isWornTile(const engine::Node& b) {
  const engine::Node* mark = b.child(items::WornMarks::markName(b.name()));
  return mark && mark->visible();
}

class Monkey {
 public:
  Monkey(AppHost& host, std::uint64_t seed) : host_(host), rng_(seed ^ 0x6d6f6e6b6579ull) {}

  // Plays one event; returns whether it was a tap.
  bool step() {
    // Per thousand. Resizes are few: each one draws every picture anew at another scale.
    const int kind = pick(1000);
    if (kind < 580) return tapButton();
    if (kind < 640) {
      mouse();
      return false;
    }
    if (kind < 720) {
      tapAt(uniform(0, host_.stage().width()), uniform(0, host_.stage().height()));
      return true;
    }
    if (kind < 760) {
      pressAndWander();
    } else if (kind < 770) {
      resize();
    } else if (kind < 880) {
      host_.loop().advanceBy(pick(5) == 0 ? pick(4000) : pick(300));
    } else if (kind < 930) {
      adsAnswer();
    } else if (kind < 950) {
      key();
    } else if (kind < 980) {
      platformAnswer();
    } else {
      std::vector<double> draws;
      for (int i = 0, n = 1 + pick(6); i < n; ++i)
        draws.push_back(pick(4) == 0 ? 0.0 : uniform(0, 0.999999));
      host_.queueRandom(draws);
    }
    return false;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  double uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng_);
  }

  void tapAt(double x, double y) {
    host_.stage().pointerDown(x, y);
    host_.stage().pointerUp(x, y);
  }

  // Where a tap reaches a button picked at random among those `wanted` (all by default), if
  // the one picked can be reached.
  std::optional<std::pair<double, double>> buttonPoint(
      const std::function<bool(const engine::Node&)>& wanted = {}) {
    std::vector<engine::Node*> buttons;
    collectButtons(host_.stage().root(), buttons);
    if (wanted) std::erase_if(buttons, [&](const engine::Node* b) { return !wanted(*b); });
    if (buttons.empty()) return std::nullopt;
    engine::Node* b = buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))];
    if (!shownOnScreen(*b)) return std::nullopt;
    return reachingPoint(host_.stage(), *b);
  }

  bool tapButton() {
    auto p = buttonPoint();
    if (!p) return false;
    tapAt(p->first, p->second);
    return true;
  }

  // The mouse beyond the left button's taps, as the window passes it on: resting on a button
  // (long enough for a tool's tip, or not), leaving the window, a press that hides the tip,
  // the wheel and the right button. Each mostly where it does something (a tool, a page or
  // the colour panel, a worn tile), sometimes on any button or anywhere.
  void mouse() {
    engine::Stage& s = host_.stage();
    app::Mouse& m = host_.app().mouse();
    const int what = pick(6);
    static const std::function<bool(const engine::Node&)> aim[] = {
        isTool, isTool, inItemsOrColours, isWornTile, {}, isTool};
    std::pair<double, double> at{uniform(0, s.width()), uniform(0, s.height())};
    if (const int where = pick(4); where != 0)
      if (auto p = buttonPoint(where == 1 ? nullptr : aim[what])) at = *p;
    const auto [x, y] = at;
    switch (what) {
      case 0:
      case 1:
        host_.app().keyboard().pointerInput();
        s.pointerMove(x, y);
        m.moved(x, y);
        if (pick(2) == 0) host_.loop().advanceBy(300 + pick(400));
        break;
      case 2: m.wheel(x, y, pick(2) == 0 ? 1 + pick(3) : -1 - pick(3)); break;
      case 3:
        host_.app().keyboard().pointerInput();
        m.secondaryClick(x, y);
        break;
      case 4:
        s.pointerMove(-1, -1);
        m.left();
        break;
      default:
        host_.app().keyboard().pointerInput();
        m.pressed();
        tapAt(x, y);
    }
  }

  // A key, through the same handling as the window's (Ctrl+Q only asks the host, which the
  // monkey does not heed).
  void key() {
    static const char* const keys[] = {"tab",          "shift+tab", "return",   "space",  "escape",
                                       "left",         "right",     "up",       "down",   "home",
                                       "end",          "pageup",    "pagedown", "ctrl+z", "ctrl+y",
                                       "ctrl+shift+z", "ctrl+s",    "f11",      "ctrl+q"};
    host_.app().keyboard().press(
        *app::parseKeyCombo(keys[pick(static_cast<int>(std::size(keys)))]));
  }

  void pressAndWander() {
    engine::Stage& s = host_.stage();
    s.pointerDown(uniform(0, s.width()), uniform(0, s.height()));
    if (pick(3) == 0) host_.loop().advanceBy(pick(200));
    if (pick(4) == 0)
      s.pointerCancel();
    else
      s.pointerUp(uniform(0, s.width()), uniform(0, s.height()));
  }

  void resize() {
    int w, h;
    switch (pick(3)) {
      case 0:  // small
        w = 100 + pick(300), h = 100 + pick(300);
        break;
      case 1:  // odd: very thin or very flat
        if (pick(2))
          w = 100 + pick(60), h = 1200 + pick(849);
        else
          w = 1200 + pick(849), h = 100 + pick(60);
        break;
      default:  // large
        w = 800 + pick(1249), h = 800 + pick(1249);
    }
    host_.resizeScreen(w, h);
  }

  void adsAnswer() {
    switch (pick(3)) {
      case 0: host_.scriptConsent(pick(2) == 0); break;
      case 1: host_.scriptBannerReady(pick(2) == 0); break;
      default: host_.scriptInterstitialReady(pick(2) == 0); break;
    }
  }

  void platformAnswer() {
    static const char* answers[] = {"grant", "deny", "fail"};
    if (pick(2))
      host_.scriptPermission(answers[pick(3)]);
    else
      host_.scriptPhotos(pick(3) != 0);
  }

  AppHost& host_;
  std::mt19937_64 rng_;
};

long peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

}  // namespace

int runMonkey(const Options& given) {
  Options options = given;
  if (!options.seedGiven) {
    options.seed = platform::SeededRandomSource::freshSeed();
    options.seedGiven = true;
  }
  ScratchFolder data("data"), pictures("pictures");
  if (!options.dataDir) options.dataDir = data.path.string();
  if (!options.picturesDir) options.picturesDir = pictures.path.string();

  AppHost host(options, std::make_unique<engine::VirtualClock>());
  bool laidOut = false;
  host.setLogListener([&](const std::string& line) { laidOut |= line == "eventcalled"; });
  host.quietLog();
  host.start();
  host.loop().runDue();

  Monkey monkey(host, options.seed);
  std::mt19937_64 frames(options.seed + 1);
  const long long events = *options.monkey;
  long long taps = 0, editorAt = 0;
  const auto started = std::chrono::steady_clock::now();
  for (long long i = 1; i <= events; ++i) {
    laidOut = false;
    taps += monkey.step();
    host.loop().runDue();
    // As before a script's wait, so a run replays exactly from its seed.
    host.settle();
    host.loop().runDue();
    if (!editorAt && host.app().node().page() == 2) editorAt = i;
    std::string broken;
    // Draw some frames, as a window would, so drawing and its cache are part of the run.
    if (frames() % 4 == 0) {
      host.drawUnseenFrame();
      memory::goneIdle(host.renderer());  // as a window does when it goes idle after a frame
      // Every raster counts, wherever it is held, not the cache's alone.
      render::RasterCache& cache = host.renderer().cache();
      const std::size_t held = host.renderer().heldBytes();
      if (held > cache.inUseBytes() + cache.budgetBytes())
        broken = "cache-budget: " + std::to_string(held) + " bytes, " +
                 std::to_string(cache.inUseBytes()) + " of them on screen";
    }
    if (broken.empty()) {
      InvariantContext ctx;
      ctx.root = &host.app().node();
      ctx.zoomstate = host.app().state().zoomstate.value_or(1);
      ctx.justLaidOut = laidOut;
      ctx.canUndo = host.app().undoRedo().history().canUndo();
      ctx.canRedo = host.app().undoRedo().history().canRedo();
      ctx.model = &host.app().context().doll().state();
      ctx.tip = host.app().mouse().tip();
      ctx.width = host.stage().width();
      ctx.height = host.stage().height();
      broken = brokenInvariant(ctx);
    }
    if (!broken.empty()) {
      std::string which = broken.substr(0, broken.find(':'));
      std::cout << "{\"monkey\":{\"events\":" << i << ",\"seed\":" << options.seed
                << ",\"failed\":" << jsonString(which) << ",\"step\":" << i << "}}\n";
      std::cerr << "dollmaker: monkey: step " << i << ": " << broken << " (replay with --seed "
                << options.seed << ")\n";
      return 1;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "{\"monkey\":{\"events\":" << events << ",\"seed\":" << options.seed
            << ",\"taps\":" << taps << ",\"failed\":null}}\n";
  std::fprintf(stderr,
               "dollmaker: monkey: %lld events in %.1f s (%.0f events/s), editor from event %lld, "
               "peak memory %ld MB\n",
               events, seconds, seconds > 0 ? static_cast<double>(events) / seconds : 0.0, editorAt,
               peakRssMb());
  return 0;
}

}  // namespace frontend
