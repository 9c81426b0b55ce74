/*
 * Shows the dolls held in saved pictures page by page, and lets the user open one or move its file
 * to the trash. open() fills dolls_ through list(), fits the card with place() and leaves the
 * tiles to showPage(), which builds the thumbnails; close() drops both. Tiles carry no doll of
 * their own: a tap turns page_ and the tile number into an index in dolls_. asking_ holds such an
 * index while the trash question waits, with -1 for no question, so the list must not change
 * before answer() has read it.
 */
#include "app/gallery/gallery.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "doll/doll.h"
#include "doll/snapshot_check.h"
#include "engine/picture.h"
#include "record/doll_record.h"

namespace app {
namespace {

constexpr const char* kGallery = "Gallery";
constexpr const char* kAsk = "Gallerytrashask";
constexpr const char* kThumb = "Gallerythumb";
// The card's size in its own units (tools/art/gallery_art.py), and the share of the screen
// it may take.
constexpr double kCardW = 560, kCardH = 880, kRoom = 0.96;
// The veil is one translucent colour over the whole screen (the art's #2a1f3a at 0.55): it is
// filled as a rectangle, not kept as a raster the size of the screen (15 MB at 2000x2000).
constexpr std::uint32_t kVeilArgb = 0x8C2A1F3Au;
// Room for the label under the last doll's thumbnail, in the tile's units.
constexpr double kLabelH = 30, kTilePad = 8;

std::string tileName(int i) { return "Gallerytile" + std::to_string(i); }

// Looks at direct children only; the result points into the parent's definition, null when no
// child has the name.
const engine::NodeDef* childDef(const engine::NodeDef& parent, std::string_view name) {
  for (const engine::NodeDef& c : parent.children)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

Gallery::Gallery(AppContext& ctx, const LastDoll& last) : ctx_(ctx), last_(last) {
  auto click = [this](const char* node, std::function<void()> fn) {
    ctx_.onClick(node, "app.Gallery.click",
                 [fn = std::move(fn)](const engine::PointerEvent&) { fn(); });
  };
  click("Gallerybutton", [this] { open(); });
  click("Gallerybuttonlandscape", [this] { open(); });
  click("Galleryclose", [this] { close(); });
  click("Galleryback", [this] { showPage(page_ - 1); });
  click("Gallerynext", [this] { showPage(page_ + 1); });
  click("Gallerytrash", [this] { setTrashMode(!trashMode_); });
  click("Gallerytrashyes", [this] { answer(true); });
  click("Gallerytrashno", [this] { answer(false); });
  click("Gallerylast", [this] { tapLast(); });
  static const std::string kTiles[kTilesPerPage] = {tileName(1), tileName(2), tileName(3),
                                                    tileName(4), tileName(5), tileName(6),
                                                    tileName(7), tileName(8)};
  for (int i = 1; i <= kTilesPerPage; ++i)
    ctx_.onClick(kTiles[i - 1], "app.Gallery.tile",
                 [this, i](const engine::PointerEvent&) { tapTile(i); });
  // The screen may change size while it shows.
  ctx_.afterEvent(AfterEvent::Gallery, [this] {
    if (isOpen()) place();
  });
}

// The node's visibility is the open flag; no second one has to be kept in step with it.
bool Gallery::isOpen() const {
  const engine::Node* g = ctx_.child(kGallery);
  return g && g->visible();
}

std::optional<int> Gallery::page() const {
  return isOpen() ? std::optional<int>(page_) : std::nullopt;
}

void Gallery::open() {
  if (!ctx_.editorShown() || ctx_.openBox() || isOpen()) return;
  engine::Node* g = ctx_.child(kGallery);
  if (!g) return;
  // Read anew at each opening, and before showPage, which counts its pages from the result.
  list();
  trashMode_ = false;
  asking_ = -1;
  ctx_.setShown("Gallerytrashon", false);
  ctx_.setShown(kAsk, false);
  g->setVisible(true);
  place();
  page_ = 1;
  showPage(1);
  // The note is for a gallery with nothing at all to tap, so a doll from the last run is enough to
  // hold it back.
  if (dolls_.empty() && !last_.lastRun()) ctx_.note().show({"No saved dolls yet"});
}

void Gallery::close() {
  engine::Node* g = ctx_.child(kGallery);
  if (!g || !g->visible()) return;
  g->setVisible(false);
  // The thumbnails are many nodes: they go with the gallery.
  for (int i = 0; i <= kTilesPerPage; ++i)
    if (engine::Node* t = g->find(i ? tileName(i) : "Gallerylast")) showThumbnail(*t, nullptr);
  dolls_.clear();
}

void Gallery::escape() {
  if (asking_ >= 0)
    answer(false);
  else
    close();
}

void Gallery::flip(int by) {
  // Steps past either end are harmless, since showPage clamps the page. While the trash question
  // waits, the page stays put.
  if (isOpen() && asking_ < 0) showPage(page_ + by);
}

// Every picture that holds a doll the art can show; any other file is left out.
void Gallery::list() {
  // Cleared ahead of the early return, so without a root definition the list is empty and not
  // stale.
  dolls_.clear();
  const engine::Node* root = ctx_.root();
  if (!root || !root->def()) return;
  // The counts come from the art and are the same for every picture, so they are worked out once
  // per listing.
  const std::vector<int> counts = doll::variantCounts(*root->def());
  for (platform::PictureFolder::Entry& e : ctx_.services().pictureFolder.pictures()) {
    platform::PictureTextRead text = ctx_.services().pictureTexts.read(e.path, kRecordKeyword);
    if (!text.text) continue;
    DollRead read = readRecordJson(*text.text, counts);
    // The path is moved out only here, after the read above has used it.
    if (read.doll) dolls_.push_back({std::move(e.path), std::move(*read.doll)});
  }
}

void Gallery::showPage(int page) {
  engine::Node* g = ctx_.child(kGallery);
  if (!g) return;
  const int n = static_cast<int>(dolls_.size());
  // Rounds up, with one page at the least: with 8 tiles, 8 dolls give 1 page, 9 give 2, and none
  // gives 1, which keeps the clamp's range valid.
  const int pages = std::max(1, (n + kTilesPerPage - 1) / kTilesPerPage);
  page_ = std::clamp(page, 1, pages);
  for (int i = 1; i <= kTilesPerPage; ++i) {
    engine::Node* tile = g->find(tileName(i));
    if (!tile) continue;
    // Tiles count from 1 and the list from 0: with 8 tiles, tile 1 on page 2 is index 8. tapTile
    // uses the same sum, and the two must agree.
    const int at = (page_ - 1) * kTilesPerPage + i - 1;
    tile->setVisible(at < n);
    // A tile past the end gets null, which removes the thumbnail the previous page left in it.
    showThumbnail(*tile, at < n ? &dolls_[at].doll : nullptr);
  }
  if (engine::Node* last = g->find("Gallerylast")) {
    const std::optional<doll::DollSnapshot> l = last_.lastRun();
    last->setVisible(l.has_value());
    showThumbnail(*last, l ? &*l : nullptr);
  }
  ctx_.setShown("Galleryback", page_ > 1);
  ctx_.setShown("Gallerynext", page_ < pages);
}

// The card fits the screen, centred; the veil beneath it covers the whole screen.
void Gallery::place() {
  engine::Node* g = ctx_.child(kGallery);
  engine::Node* root = ctx_.root();
  if (!g || !root) return;
  const engine::Placement r = root->globalPlacement();
  const double sw = ctx_.stage().width(), sh = ctx_.stage().height();
  // The tighter side decides: on a 1000x1000 screen the width allows 1.71 and the height 1.09, so
  // the card is drawn at 1.09 and is 960 high, with 20 left above and below.
  const double s = std::min(kRoom * sw / kCardW, kRoom * sh / kCardH);
  const double x = (sw - kCardW * s) / 2, y = (sh - kCardH * s) / 2;
  // The sums above are in stage units, while the node is placed in its parent's, so the root's own
  // offset and scale are taken out.
  g->setPosition((x - r.x) / r.scaleX, (y - r.y) / r.scaleY);
  g->setScaleX(s / r.scaleX);
  g->setScaleY(s / r.scaleY);
  if (engine::Node* veil = g->find("Galleryveil")) {
    // A picture that is already solid is kept, so later calls, which come after events while the
    // gallery shows, don't make a new one.
    if (veil->picture() && veil->picture()->kind() != engine::PictureKind::solid)
      veil->setPicture(
          std::make_shared<engine::RectPicture>(engine::Rect{0, 0, 100, 100}, kVeilArgb));
    // The veil is a child of the card, so the card's offset and scale are undone to reach the
    // screen's corner. The 100 is the side of the rectangle set above: 100 units at sw / s / 100,
    // drawn at scale s, span sw.
    veil->setPosition(-x / s, -y / s);
    veil->setScaleX(sw / s / 100);
    veil->setScaleY(sh / s / 100);
  }
}

void Gallery::tapTile(int tile) {
  const int at = (page_ - 1) * kTilesPerPage + tile - 1;
  if (!isOpen() || asking_ >= 0 || at < 0 || at >= static_cast<int>(dolls_.size())) return;
  if (trashMode_) {
    // Only the index is kept here; the file is not touched until answer(true).
    asking_ = at;
    ctx_.setShown(kAsk, true);
    return;
  }
  // A copy, because close() clears dolls_ and a reference would dangle.
  const Saved picked = dolls_[at];
  close();
  // The file is preferred when a handler for it is set; the doll already read serves otherwise.
  if (openFile_)
    openFile_(picked.path);
  else if (apply_)
    apply_(picked.doll);
}

void Gallery::tapLast() {
  if (!isOpen() || asking_ >= 0) return;
  // Unlike a numbered tile, this doll comes with no path, so it can go only to apply_ and trash
  // mode doesn't concern it.
  std::optional<doll::DollSnapshot> l = last_.lastRun();
  if (!l) return;
  close();
  if (apply_) apply_(*l);
}

void Gallery::answer(bool yes) {
  if (asking_ < 0) return;
  // Copied before list() below rebuilds dolls_, since the path is still the only link to the
  // picked file.
  const std::string path = dolls_[asking_].path;
  asking_ = -1;
  ctx_.setShown(kAsk, false);
  if (!yes) return;
  const std::string name = std::filesystem::path(path).filename().string();
  // An empty string means success and any other text is the reason. On failure the list and the
  // page stay as they were.
  if (std::string why = ctx_.services().pictureFolder.trash(path); !why.empty()) {
    ctx_.services().log.line("trash failed: " + path + ": " + why);
    ctx_.note().show({"Not moved to the trash", name});
    return;
  }
  ctx_.note().show({"Moved to the trash", name});
  list();
  // The clamp handles a page that has just gone: with 8 tiles, trashing the ninth doll from page 2
  // leaves one page, and page 1 is shown.
  showPage(page_);
}

void Gallery::setTrashMode(bool on) {
  if (asking_ >= 0) return;
  trashMode_ = on;
  ctx_.setShown("Gallerytrashon", on);
}

// The doll's own parts, built from the art and dressed by a model of their own, at the
// tile's size: the renderer draws them at that scale, never the saved picture's pixels.
void Gallery::showThumbnail(engine::Node& tile, const doll::DollSnapshot* snap) {
  // Removed before the tile is measured below, so the old thumbnail can't count towards its
  // bounds. With a null snapshot this removal is the whole job.
  if (engine::Node* old = tile.child(kThumb)) tile.removeChild(old);
  const engine::Node* root = ctx_.root();
  if (!snap || !root || !root->def()) return;
  const engine::NodeDef* bg = childDef(*root->def(), "Background");
  const engine::NodeDef* ch = childDef(*root->def(), "Character");
  if (!bg || !ch) return;
  auto holder = std::make_unique<engine::Node>(kThumb);
  holder->setIgnoresTouches(true);
  holder->addChild(ctx_.stage().instantiate(*bg));
  holder->addChild(ctx_.stage().instantiate(*ch));
  // View and model serve only to dress the nodes and end with this call; the holder with the
  // dressed nodes passes to the tile.
  doll::Doll view(*holder);
  doll::DollModel model(doll::factsOf(view));
  model.setView(&view);
  model.assign(*snap);
  // The saved picture's mark is no part of the doll.
  if (engine::Node* mark = holder->find("Watermark")) mark->setVisible(false);
  const engine::Rect b = holder->contentBounds();
  const engine::Rect t = tile.contentBounds();
  const double label = tile.name() == "Gallerylast" ? kLabelH : 0;
  // Bounds with no width or height would divide by zero below; the tile is then left without a
  // thumbnail.
  if (b.w <= 0 || b.h <= 0) return;
  const double s = std::min((t.w - 2 * kTilePad) / b.w, (t.h - 2 * kTilePad - label) / b.h);
  holder->setScale(s);
  // Subtracting b.x * s and b.y * s centres the drawn content and not the holder's origin, as the
  // parts need not start at 0,0.
  holder->setPosition(t.x + (t.w - b.w * s) / 2 - b.x * s,
                      t.y + kTilePad + (t.h - 2 * kTilePad - label - b.h * s) / 2 - b.y * s);
  tile.addChild(std::move(holder));
}

}  // namespace app
