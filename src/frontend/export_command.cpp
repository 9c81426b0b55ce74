#include "frontend/export_command.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "doll/doll_snapshot.h"
#include "engine/clock.h"
#include "frontend/app_host.h"
#include "frontend/band_png.h"
#include "frontend/run.h"
#include "platform/desktop/desktop_band_png.h"
#include "platform/desktop/desktop_picture_file.h"
#include "platform/desktop/local_time.h"
#include "platform/text_safety.h"
#include "record/doll_record.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// The editor is laid out by its first relayout tick, 200 ms after it shows.
constexpr std::int64_t kLaidOutMs = 250;

bool endsWithPng(const std::string& name) {
  if (name.size() <= 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return tail == ".png";
}

// Letters, digits, '-' and '_': what a doll code is made of, and no picture's name.
bool looksLikeCode(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

// A code pasted with the spaces or line end around it is still a code.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Whether a file can be made in `folder`, without leaving one there.
std::string writableFolder(const std::string& folder) {
  platform::PictureFileDraft probe(folder);
  return probe.ok() ? std::string()
                    : "cannot write into " + platform::quote(folder) + ": " + probe.error();
}

}  // namespace

std::string ExportTarget::resolve(const std::string& out, std::size_t pictures) {
  std::error_code ec;
  given_ = out;
  inFolder_ = out.back() == '/' || fs::is_directory(out, ec);
  if (inFolder_) {
    folder_ = out;
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    if (fs::exists(fs::symlink_status(folder_, ec)) && !fs::is_directory(folder_, ec))
      return "cannot write into " + platform::quote(out) + ": it is not a folder";
    // The folders made here go again if no picture comes into them (a bad source).
    for (fs::path p = fs::absolute(folder_, ec); !p.empty() && !fs::exists(p, ec) && !ec;
         p = p.parent_path())
      made_.push_back(p);
    if (!fs::is_directory(folder_, ec) && !fs::create_directories(folder_, ec) && ec)
      return "cannot make the folder " + platform::quote(out) + ": " + ec.message();
    return writableFolder(folder_);
  }
  if (pictures > 1)
    return "several pictures go into a folder: give --export DIR/ instead of the file " +
           platform::quote(out);
  const fs::path path(out);
  const std::string name = path.filename().string();
  if (!endsWithPng(name)) return "--export: " + platform::quote(out) + " is not a .png file name";
  stem_ = name.substr(0, name.size() - 4);
  folder_ = path.has_parent_path() ? path.parent_path().string() : ".";
  if (!fs::is_directory(folder_, ec))
    return "cannot write " + platform::quote(out) + ": there is no folder " +
           platform::quote(folder_);
  return writableFolder(folder_);
}

ExportTarget::~ExportTarget() {
  std::error_code ec;
  for (const fs::path& p : made_) fs::remove(p, ec);  // only while empty
}

std::string ExportTarget::stem() const {
  return inFolder_ ? "dollmaker-" + platform::localTimestamp() : stem_;
}

std::string ExportTarget::shown(const std::string& written) const {
  const std::string name = fs::path(written).filename().string();
  if (inFolder_) return given_ + (given_.back() == '/' ? "" : "/") + name;
  const fs::path given(given_);
  return given.has_parent_path() ? (given.parent_path() / name).string() : name;
}

DollExporter::DollExporter(const Options& options, const std::string& folder) : options_(options) {
  Options o = options;
  o.headless = true;
  o.ads = AdsMode::None;
  o.script.reset();
  o.monkey.reset();
  o.openFile.reset();
  o.picturesDir = folder;
  // The consent record is never read or written: a folder that does not exist.
  if (!o.dataDir)
    o.dataDir = (fs::temp_directory_path() /
                 ("dollmaker-export-" + platform::localTimestamp() + "-no-such-folder"))
                    .string();
  host_ = std::make_unique<AppHost>(o, std::make_unique<engine::VirtualClock>());
  host_->quietLog();
  if (options.debug)
    host_->setLogListener(
        [](const std::string& line) { std::cerr << platform::printable(line) << "\n"; });
  host_->start();
  host_->loop().dispatch([this] { host_->app().context().switchToEditor(); });
  host_->loop().advanceBy(kLaidOutMs);
  host_->loop().runDue();
}

DollExporter::~DollExporter() = default;

std::string DollExporter::read(std::vector<doll::DollSnapshot>& dolls) {
  app::DollExchange& exchange = host_->app().dollExchange();
  for (const std::string& source : options_.sources) {
    std::error_code ec;
    const bool file = fs::exists(fs::symlink_status(source, ec)) || !looksLikeCode(trimmed(source));
    const app::DollExchange::Outcome got = file ? exchange.open(source) : exchange.paste(source);
    if (!got.ok)
      return file ? platform::quote(source) + ": " + got.error
                  : platform::quote(source) + " is not a doll code: " + got.error;
    dolls.push_back(doll::capture(host_->app().context().doll()));
  }
  return {};
}

std::string DollExporter::write(const doll::DollSnapshot& snap, const ExportTarget& target,
                                std::string& written) {
  app::AppContext& ctx = host_->app().context();
  doll::DollModel& doll = ctx.doll();
  doll::restore(doll, snap);
  const std::vector<platform::PictureText> texts{
      {std::string(app::kRecordKeyword), app::recordJson(doll::capture(doll))}};
  engine::Node* backdrop = ctx.child("Background");
  engine::Node* character = ctx.child("Character");
  if (!backdrop || !character) return "the art has no Background or Character";
  const engine::Rect shown = backdrop->globalPlacement().apply(backdrop->contentBounds());
  // The saved picture's own rectangle: the save draws the scene with the backdrop's corner on
  // the picture's, its size in screen pixels with fractions dropped. So at its height the
  // export is that picture, and at any other the same picture on a finer or coarser grid.
  const engine::Rect area{shown.x, shown.y, std::trunc(shown.w), std::trunc(shown.h)};
  // By default as tall as a saved picture of the screen of --size.
  const int height =
      options_.exportHeight.value_or(std::max(kMinExportHeight, static_cast<int>(area.h)));
  const bool withBackdrop = !options_.noBackdrop;
  // The watermark as the save draws it, on the backdrop's picture; the doll alone is just that.
  doll.setShown("Watermark", withBackdrop);
  const std::shared_ptr<const BandExportPicture> picture =
      drawnExport(withBackdrop ? backdrop : nullptr, *character, area, height);
  doll.setShown("Watermark", false);
  if (!picture) return "nothing of the doll shows";

  platform::PictureFileDraft draft(target.folder());
  std::string error;
  if (!draft.ok() || !platform::writeBandedPng(*picture, texts, draft, error))
    return "cannot write into " + platform::quote(target.folder()) + ": " +
           (draft.ok() ? error : draft.error());
  const platform::PictureStored stored = draft.commit(target.stem());
  if (!stored.ok) return "cannot write " + platform::quote(stored.file) + ": " + stored.reason;
  written = target.shown(stored.file);
  return {};
}

int runExport(const Options& options) {
  auto fail = [](const std::string& why) {
    std::cout << std::flush;
    std::cerr << "dollmaker: " << platform::printable(why) << "\n";
    return 2;
  };
  ExportTarget target;
  if (std::string e = target.resolve(*options.exportTo, options.sources.size()); !e.empty())
    return fail(e);
  DollExporter exporter(options, target.folder());
  // Every source is read before anything is written: a bad one leaves no picture behind.
  std::vector<doll::DollSnapshot> dolls;
  if (std::string e = exporter.read(dolls); !e.empty()) return fail(e);
  for (const doll::DollSnapshot& snap : dolls) {
    std::string written;
    if (std::string e = exporter.write(snap, target, written); !e.empty()) return fail(e);
    std::cout << written << "\n" << std::flush;
  }
  return 0;
}

}  // namespace frontend
