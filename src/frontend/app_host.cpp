#include "frontend/app_host.h"

#include "engine/worker_pool.h"

#include "app/required_nodes.h"
#include "frontend/renderer_scene.h"
#include "memory/idle_memory.h"
#include "platform/text_safety.h"

#include <algorithm>
#include <system_error>
#include "platform/desktop/desktop_browser.h"
#include "platform/desktop/desktop_clipboard.h"
#include "platform/desktop/desktop_kept_doll.h"
#include "platform/desktop/desktop_key_value_store.h"
#include "platform/desktop/desktop_photo_library.h"
#include "platform/desktop/desktop_picture_folder.h"
#include "platform/desktop/desktop_png_text.h"
#include "platform/desktop/desktop_storage_permission.h"
#include "platform/desktop/house_ad_service.h"
#include "platform/desktop/none_ad_service.h"
#include "platform/desktop/seeded_random_source.h"
#include "platform/desktop/stderr_debug_log.h"
#include "platform/desktop/user_folders.h"
#include "platform/scripted/scripted_ad_service.h"
#include "platform/scripted/scripted_photo_support.h"
#include "platform/scripted/scripted_storage_permission.h"

namespace frontend {
namespace {

// Remembers every page it is asked to open (the scripts read them back) and passes the
// request on in the window; headless runs open nothing.
class TrackingBrowser final : public platform::Browser {
 public:
  explicit TrackingBrowser(std::unique_ptr<platform::Browser> inner) : inner_(std::move(inner)) {}
  std::string siteUrl() const override {
    return inner_ ? inner_->siteUrl() : std::string(platform::kDefaultSiteUrl);
  }
  void open(std::string_view url) override {
    opened.emplace_back(url);
    if (inner_) inner_->open(url);
  }
  std::vector<std::string> opened;

 private:
  std::unique_ptr<platform::Browser> inner_;
};

}  // namespace

struct AppHost::OwnedServices {
  platform::StderrDebugLog log;
  std::unique_ptr<platform::DesktopKeyValueStoreFactory> stores;
  std::unique_ptr<TrackingBrowser> browser;
  std::unique_ptr<platform::AdService> ads;
  platform::ScriptedAdService* scriptedAds = nullptr;
  platform::HouseAdService* houseAds = nullptr;
  std::unique_ptr<platform::SeededRandomSource> random;
  std::unique_ptr<platform::StoragePermission> permission;
  platform::ScriptedStoragePermission* scriptedPermission = nullptr;
  std::unique_ptr<platform::DesktopPhotoLibrary> library;
  std::unique_ptr<platform::ScriptedPhotoSupport> scriptedPhotos;
  platform::PhotoLibrary* photos = nullptr;
  std::unique_ptr<RendererScene> scene;
  platform::DesktopPictureTextReader pictureTexts;
  std::unique_ptr<platform::Clipboard> clipboard;
  std::unique_ptr<platform::KeptDoll> kept;
  std::unique_ptr<platform::DesktopPictureFolder> pictureFolder;
};

AppHost::AppHost(const Options& options, std::unique_ptr<engine::Clock> clock)
    : options_(options), clock_(std::move(clock)) {
  loop_ = std::make_unique<engine::EventLoop>(*clock_);
  stage_ = std::make_unique<engine::Stage>(*loop_);
  stage_->resize(options_.width, options_.height);
  // Packed copies are small blocks of the heap: let go together (a zoom takes the shelf's
  // room), they go back to the system before the zoom's rasters are made.
  renderer_.cache().setShelfFreedHook(memory::returnFreedMemory);
  makeFirstFrameAhead();

  // The app starts on the start screen, whose layout measures all its pictures: they are
  // parsed side by side as soon as the load has written them, while the rest of the art loads
  // and the app is built (about 17 ms one after the other on the shipped art). Then what the
  // editor shows first is measured while the start screen shows: it took about 23 ms of the
  // start button's tap on the shipped art.
  art_ = art::ArtLibrary::load(
      options_.artFile, art::ArtLibrary::EarlyParse{std::string(app::AppRoot::kNodeName), 1, 2});

  // Hit tests read the rasters of the last frame; headless, where no frame shows until a
  // capture, they draw only what lies under their point.
  hitTester_ = std::make_unique<render::PixelHitTester>(renderer_);
  stage_->setHitTester(hitTester_.get());

  engine::Node& overlay = stage_->root().addChild(std::make_unique<engine::Node>("Overlays"));
  services_ = std::make_unique<OwnedServices>();
  makeDesktopServices();
  makeAdService(overlay);
  makePictureServices();
}

// The bitmap of the window's first frame (8 MB at 1080 x 1920) is made and its pages mapped
// in on the worker pool, while the art loads.
void AppHost::makeFirstFrameAhead() {
  if (options_.headless) return;
  auto make = std::make_shared<std::packaged_task<engine::Bitmap()>>(
      [w = stage_->width(), h = stage_->height()] { return engine::Bitmap(w, h); });
  firstFrame_ = make->get_future();
  engine::WorkerPool::shared().post([make] { (*make)(); });
}

// The log, the consent store, the browser, the random source, the clipboard and the kept doll.
void AppHost::makeDesktopServices() {
  OwnedServices& s = *services_;
  // A quiet terminal: the debug log reaches standard error only when asked for.
  s.log.setEchoToStream(options_.debug);
  s.log.setStreamFormat([](std::string_view line) { return platform::printableLine(line); });
  s.stores = std::make_unique<platform::DesktopKeyValueStoreFactory>(
      options_.dataDir.value_or(platform::userDataFolder()), s.log);
  s.browser = std::make_unique<TrackingBrowser>(
      options_.headless ? nullptr : std::make_unique<platform::DesktopBrowser>(*loop_, s.log));
  s.random = std::make_unique<platform::SeededRandomSource>(
      options_.seedGiven ? options_.seed : platform::SeededRandomSource::freshSeed());
  // Headless runs keep their own clipboard: a script never touches the desktop's.
  if (options_.headless)
    s.clipboard = std::make_unique<platform::MemoryClipboard>();
  else
    s.clipboard = std::make_unique<platform::DesktopClipboard>();
  // The monkey's and the export's dolls are not the user's: their steps are kept in memory.
  if (options_.monkey || options_.exportTo) {
    s.kept = std::make_unique<platform::MemoryKeptDoll>();
  } else {
    s.kept = std::make_unique<platform::DesktopKeptDoll>(
        options_.dataDir.value_or(platform::userDataFolder()), s.log);
  }
  s.pictureFolder = std::make_unique<platform::DesktopPictureFolder>(picturesFolder(options_));
  s.scene = std::make_unique<RendererScene>(
      renderer_, [this]() -> const engine::Node* { return app_ ? &app_->node() : nullptr; });
}

// The ad service the options ask for; the house ads draw into `overlay`.
void AppHost::makeAdService(engine::Node& overlay) {
  OwnedServices& s = *services_;
  switch (options_.adsMode()) {
    case AdsMode::House: {
      auto house = std::make_unique<platform::HouseAdService>(
          *stage_, overlay, [this](std::string_view name) { return art_->root(name); },
          options_.density);
      s.houseAds = house.get();
      s.ads = std::move(house);
      break;
    }
    case AdsMode::None: s.ads = std::make_unique<platform::NoAdService>(); break;
    case AdsMode::Scripted: {
      auto scripted = std::make_unique<platform::ScriptedAdService>(*loop_);
      s.scriptedAds = scripted.get();
      s.ads = std::move(scripted);
      break;
    }
  }
}

// The photo library and the storage permission. Real files in both modes. Headless, the
// answers of the permission and whether the device has a library at all are the script's,
// and outcomes wait for the next `wait`.
void AppHost::makePictureServices() {
  OwnedServices& s = *services_;
  const std::string pictures = picturesFolder(options_);
  // The monkey names its pictures by its virtual clock: a name drawn in the saved notice then
  // has the same pixels in every run of a seed, which its memory rules depend on.
  platform::DesktopPhotoLibrary::NameStem stem;
  if (options_.monkey)
    stem = [c = clock_.get()] { return "dollmaker-monkey-" + std::to_string(c->nowMs()); };
  s.library = std::make_unique<platform::DesktopPhotoLibrary>(
      pictures, *loop_, std::move(stem),
      options_.headless ? platform::DesktopPhotoLibrary::Delivery::WhenFinished
                        : platform::DesktopPhotoLibrary::Delivery::Immediate);
  if (options_.headless) {
    auto perm = std::make_unique<platform::ScriptedStoragePermission>(*loop_);
    perm->setPicturesFolder(pictures);
    s.scriptedPermission = perm.get();
    s.permission = std::move(perm);
    s.scriptedPhotos = std::make_unique<platform::ScriptedPhotoSupport>(*s.library);
    s.photos = s.scriptedPhotos.get();
  } else {
    s.permission = std::make_unique<platform::DesktopStoragePermission>(
        *loop_, pictures, platform::userDocumentsFolder());
    s.photos = s.library.get();
  }
}

AppHost::~AppHost() {
  // The app's handlers refer to the services: the scene goes first. Pictures handed over are
  // still written (the library finishes them as it goes).
  app_.reset();
}

std::string AppHost::picturesFolder(const Options& options) {
  if (options.picturesDir) return *options.picturesDir;
  const std::string pictures = platform::userPicturesFolder();
  return pictures + (pictures.empty() || pictures.back() == '/' ? "" : "/") + "Dollmaker";
}

void AppHost::finishBackgroundWork() {
  services_->library->finishPending();
  services_->kept->flush();
}

void AppHost::start() {
  loop_->dispatch([this] {
    OwnedServices& s = *services_;
    app_ = std::make_unique<app::AppRoot>(
        *stage_, *art_->root(app::AppRoot::kNodeName),
        app::Services{*s.stores, *s.browser, s.log, *s.ads, *s.random, *s.permission, *s.photos,
                      *s.scene, s.pictureTexts, *s.clipboard, *s.kept, *s.pictureFolder},
        [this](std::span<const engine::NodeRequirement> needs) {
          art_->require({needs.begin(), needs.end()});
        });
    if (s.houseAds)
      s.houseAds->setBannerSpace([this] { return app_->layout().bannerSpaceHeight(); });
    // The overlays (house ads) stay above the app.
    stage_->root().swapChildren(stage_->root().child("Overlays"), &app_->node());
    app_->keyboard().setWindowControl(
        {[this] { fullScreen_ = !fullScreen_; }, [this] { requestQuit(); }});
    // Read now, so a refused picture's line comes at once; its doll waits for the editor.
    if (options_.openFile) app_->dollExchange().open(*options_.openFile);
  });
}

void AppHost::resizeScreen(int w, int h) {
  const int cw = std::clamp(w, 1, kMaxScreenSide), ch = std::clamp(h, 1, kMaxScreenSide);
  if (cw != w || ch != h)
    services_->log.line("size clamped to " + std::to_string(cw) + "x" + std::to_string(ch));
  stage_->resize(cw, ch);
}

void AppHost::setDensity(double density) {
  if (services_->houseAds) services_->houseAds->setDensity(density);
}

void AppHost::quietLog() { services_->log.setEchoToStream(false); }

void AppHost::setLogListener(std::function<void(const std::string&)> listener) {
  services_->log.setListener(std::move(listener));
}

std::vector<std::string> AppHost::openedUrls() const { return services_->browser->opened; }

bool AppHost::scriptConsent(bool required) {
  if (!services_->scriptedAds) return false;
  services_->scriptedAds->setConsentAnswer(required);
  return true;
}

bool AppHost::scriptBannerReady(bool ready) {
  if (!services_->scriptedAds) return false;
  services_->scriptedAds->setBannerReady(ready);
  return true;
}

bool AppHost::scriptInterstitialReady(bool ready) {
  if (!services_->scriptedAds) return false;
  services_->scriptedAds->setInterstitialReady(ready);
  return true;
}

std::optional<std::vector<std::string>> AppHost::adCalls() const {
  if (!services_->scriptedAds) return std::nullopt;
  return services_->scriptedAds->calls();
}

void AppHost::queueRandom(const std::vector<double>& draws) { services_->random->queue(draws); }

bool AppHost::scriptPermission(const std::string& answer) {
  return services_->scriptedPermission && services_->scriptedPermission->setMode(answer);
}

bool AppHost::scriptPhotos(bool supported) {
  if (!services_->scriptedPhotos) return false;
  services_->scriptedPhotos->setSupported(supported);
  return true;
}

const engine::Bitmap& AppHost::frame() {
  if (firstFrame_.valid()) {
    engine::Bitmap made = firstFrame_.get();
    if (frame_.empty()) frame_ = std::move(made);
  }
  // Nothing marked changed since the last frame and nothing drawn ahead arrived: it stands.
  const std::uint64_t changes = stage_->changeCount();
  if (changes == frameChanges_ && renderer_.frameCurrent(frame_, stage_->width(), stage_->height()))
    return frame_;
  renderer_.draw(stage_->root(), stage_->width(), stage_->height(),
                 0xFF000000u | stage_->backgroundColor(), frame_);
  frameChanges_ = changes;
  return frame_;
}

void AppHost::drawUnseenFrame() {
  frame_ = engine::Bitmap();
  const std::uint64_t changes = stage_->changeCount();
  if (changes == frameChanges_ && renderer_.unseenFrameCurrent(stage_->width(), stage_->height()))
    return;
  renderer_.drawUnseen(stage_->root(), stage_->width(), stage_->height(),
                       0xFF000000u | stage_->backgroundColor());
  frameChanges_ = changes;
}

void AppHost::finishDrawingAhead() {
  renderer_.finishDrawingAhead(stage_->root(), stage_->width(), stage_->height());
}

}  // namespace frontend
