#include "items/worn_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "context/mark_frame.h"

namespace items {
namespace {

constexpr std::uint32_t kMarkArgb = 0xFF7A45D6;  // a violet the pastel tiles never use

// The tiles' own outline: 3 units wide along the edge, corners rounded with 13.5.
constexpr double kTileOutline = 3, kTileCorner = 13.5;

// A frame over the tile's outline, as wide as it and a little more, with the same corners, so
// no outline shows past it and the picture inside stays visible. Smooth where the platform
// draws frames; else four bars and small squares along the corners.
std::unique_ptr<engine::Node> frameInside(std::string name, engine::Rect r,
                                          platform::SceneRenderer& scene) {
  auto mark = app::markNode(std::move(name));
  const double side = std::min(r.w, r.h);
  if (auto smooth = scene.framePicture(r, std::max(kTileOutline + 1.5, 0.075 * side),
                                       std::min(kTileCorner, side / 2), kMarkArgb)) {
    mark->setPicture(smooth);
    return mark;
  }
  const double t = std::max(3.0, 0.07 * side), radius = 0.18 * side;
  app::addFrameBars(*mark, r, t, radius, radius, kMarkArgb);
  for (double deg : {20.0, 45.0, 70.0}) {
    const double a = deg * 3.14159265358979 / 180;
    const double in = radius - radius * std::cos(a), down = radius - radius * std::sin(a);
    for (const engine::Rect& p : {engine::Rect{r.x + in, r.y + down, t, t},
                                  engine::Rect{r.right() - in - t, r.y + down, t, t},
                                  engine::Rect{r.x + in, r.bottom() - down - t, t, t},
                                  engine::Rect{r.right() - in - t, r.bottom() - down - t, t, t}})
      app::addMarkPart(*mark, p, kMarkArgb);
  }
  return mark;
}

}  // namespace

WornMarks::WornMarks(app::AppContext& ctx) : ctx_(ctx) {
  ctx_.afterEvent(app::AfterEvent::WornMarks, [this] { refresh(); });
}

WornMarks::~WornMarks() { ctx_.afterEvent(app::AfterEvent::WornMarks, {}); }

void WornMarks::tile(std::string_view page, std::string button, std::function<bool()> worn) {
  auto it =
      std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.name == page; });
  if (it == pages_.end()) {
    pageIndex_.emplace(std::string(page), pages_.size());
    it = pages_.insert(pages_.end(), Page{std::string(page), {}, {}});
  }
  it->tileIndex.emplace(button, it->tiles.size());
  it->tiles.push_back({std::move(button), std::move(worn)});
  marked_ = {};
}

void WornMarks::refresh() {
  if (!ctx_.editorShown()) return;
  engine::Node* panels2 = ctx_.child("Panels2");
  if (!panels2) return;
  // The marks follow the doll and the pages shown, nothing else: while neither changed, they
  // still stand as last set.
  const std::uint64_t dollAt = ctx_.doll().revision();
  if (dollAt == marked_.doll && panels2->treeChangedAt() == marked_.pages) return;
  const int category = panels2->page();
  for (auto [bar, prefix] : {std::pair{"Panels1", "Panelsbutton"},
                             std::pair{"Panels1landscape", "Panelsbuttonlandscape"}})
    if (engine::Node* tabs = ctx_.child(bar))
      for (int k = 1; k <= 6; ++k) mark(tabs->find(prefix + std::to_string(k)), k == category);
  // Only the pages in view exist: one walk of the item page host finds them, one walk of each
  // finds its tiles.
  forEachNamed(*panels2, pageIndex_, [this](engine::Node& page, std::size_t i) {
    const Page& p = pages_[i];
    forEachNamed(page, p.tileIndex, [this, &p](engine::Node& button, std::size_t t) {
      mark(&button, p.tiles[t].worn());
    });
  });
  marked_ = {dollAt, panels2->treeChangedAt()};
}

void WornMarks::forEachNamed(engine::Node& under,
                             const std::unordered_map<std::string, std::size_t>& names,
                             const std::function<void(engine::Node&, std::size_t)>& fn) {
  for (std::size_t c = 0; c < under.childCount(); ++c) {
    engine::Node& n = *under.childAt(c);
    if (auto it = names.find(n.name()); it != names.end()) {
      fn(n, it->second);
      continue;
    }
    forEachNamed(n, names, fn);
  }
}

void WornMarks::mark(engine::Node* button, bool on) {
  if (!button) return;
  const std::string name = markName(button->name());
  engine::Node* m = button->child(name);
  if (!m) {
    if (!on) return;
    m = &button->addChild(frameInside(name, button->contentBounds(), ctx_.services().scene));
  }
  if (m->visible() != on) m->setVisible(on);
}

}  // namespace items
