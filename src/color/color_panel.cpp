/*
 * Turns clicks on the colour panel into tints on the doll, working from one target code and one
 * open family. Page set-ups and target buttons change the code through select(), the tabs change
 * the family through showFamily(), and both end in refreshMarks(). A click on a swatch or a random
 * button looks up the code's row for the slots or the hidden picker it concerns. The swatches are
 * built by page 1's set-up, so before it has run there are none to click or ring.
 */
#include "color/color_panel.h"

#include <string>

namespace color {
namespace {

using zelwick::utils::QelColorpicker;

std::string familyName(std::string_view prefix, int k, std::string_view suffix) {
  return std::string(prefix) + std::to_string(k) + std::string(suffix);
}

engine::HandlerKey key(const std::string& name) {
  return engine::HandlerKey(std::string_view(name));
}

struct Placing {
  int columns, width, height;
  double firstX, firstY, secondX, secondY;
};

// Family 2 has 35 smaller swatches in rows of 7; the others rows of 5. The rows end at y 236,
// leaving the foot of each palette to its "Any colour" button.
Placing placing(int family) {
  if (family == 2) return {7, 40, 33, -35, 39, 275, 39};
  return {5, 55, 41, -50, 31, 260, 31};
}

}  // namespace

ColorPanel::ColorPanel(app::AppContext& ctx) : ctx_(ctx) {
  auto& reg = ctx_.behaviours();
  for (int page = 1; page <= 13; ++page)
    reg.onPage("Panels2color", page, [this, page](engine::Node& n) { runPageSetup(n, page); });
  ctx_.onClick("Gotoitems", "GotoitemsClick",
               [this](const engine::PointerEvent&) { GotoitemsClick(); });
  for (int k = 1; k <= kFamilies; ++k)
    ctx_.onClick(familyName("Colorbutton", k, ""), key(familyName("Colorbutton", k, "Click")),
                 [this, k](const engine::PointerEvent&) { ColorbuttonClick(k); });
  ctx_.onClick("Randomcolor1", "Randomcolor1Click",
               [this](const engine::PointerEvent&) { RandomcolorClick(false); });
  ctx_.onClick("Randomcolor2", "Randomcolor2Click",
               [this](const engine::PointerEvent&) { RandomcolorClick(true); });
  // Each handler keeps a reference to its row, so the rows targetButtons() gives must outlive the
  // panel.
  for (const TargetButton& b : targetButtons())
    ctx_.onClick(b.name, key(std::string(b.name) + "Click"),
                 [this, &b](const engine::PointerEvent&) { TargetButtonClick(b); });
  ctx_.afterEvent(app::AfterEvent::ColorMarks, [this] { afterEvent(); });
}

ColorPanel::~ColorPanel() { ctx_.afterEvent(app::AfterEvent::ColorMarks, {}); }

void ColorPanel::afterEvent() {
  const engine::Node* p = panel();
  if (!p) return;
  auto from = [&] {
    // An unset target counts as 0 here. The family is at least 1, so the zeros marksFrom_ starts
    // with match no real state and the first call that finds the panel draws.
    return std::array<std::uint64_t, 4>{ctx_.doll().revision(), p->treeChangedAt(),
                                        static_cast<std::uint64_t>(openFamily_),
                                        static_cast<std::uint64_t>(colorselection_.value_or(0))};
  };
  if (from() == marksFrom_) return;
  refreshMarks();
  // Taken again, not reused from the check above: refreshMarks() works on nodes of this same
  // panel, and a tick from before it could make the next event redraw for nothing.
  marksFrom_ = from();
}

void ColorPanel::runPageSetup(engine::Node& panel, int page) {
  if (page == 1) {
    firstPageSetup(panel);
    return;
  }
  const PageSetup& s = color::pageSetup(page);
  // A page with target buttons starts on its first button; the others leave the marker where
  // it was.
  std::optional<std::pair<double, double>> at;
  if (s.markerShown) at = {{kMarkerX, kMarkerY}};
  select(panel, s.code, at, s.markerShown, s.coverSecondPalette);
}

void ColorPanel::firstPageSetup(engine::Node& panel) {
  if (engine::Node* m = panel.find("Colorselectionmarker")) m->setIgnoresTouches(true);
  // On the first visit this runs before the pickers exist, and refreshMarks() rings nothing for a
  // null picker. Later visits keep the pickers but return to family 1 and target 2.
  showFamily(panel, 1);
  // Gotoitems, the tabs and the random buttons get their handlers as they are created.
  if (!first_[0]) buildPickers(panel);
  select(panel, 2, {{kMarkerX, kMarkerY}}, false, true);
}

// Both palettes of a family are filled from one scheme: Color3 fills Color3colors and
// Color3part2colors. They differ in place, in handler name and in which slots of the target a
// click tints.
void ColorPanel::buildPickers(engine::Node& panel) {
  for (int k = 1; k <= kFamilies; ++k) {
    const Placing at = placing(k);
    engine::Node* container = panel.find(familyName("Color", k, "container"));
    for (bool second : {false, true}) {
      auto p = std::make_unique<QelColorpicker>(
          at.columns, familyName("Color", k, second ? "part2colors" : "colors"));
      p->SetSizesAndMargin(at.width, at.height, 0, at.columns);
      p->AddColorsFromScheme(familyName("Color", k, ""));
      p->AddButtonEventhandlers({key(familyName("Color", k, second ? "part2color" : "color")),
                                 [this, second](const engine::PointerEvent& e) {
                                   applySwatch(*e.currentTarget, second);
                                 }});
      // The container takes the node, while the picker itself stays in first_ or second_, where
      // refreshMarks() asks it for its buttons.
      if (container) {
        engine::Node& node = container->addChild(p->takeNode());
        node.setPosition(second ? at.secondX : at.firstX, second ? at.secondY : at.firstY);
      }
      (second ? second_ : first_)[k - 1] = std::move(p);
    }
  }
}

void ColorPanel::showFamily(engine::Node& panel, int family) {
  // Set before the marks are drawn, since refreshMarks() finds the tab and both pickers by it. It
  // must lie in 1 to kFamilies: family 14 reads index 13.
  openFamily_ = family;
  for (int k = 1; k <= kFamilies; ++k)
    if (engine::Node* c = panel.find(familyName("Color", k, "container")))
      c->setVisible(k == family);
  refreshMarks();
}

// An empty markerAt or markerShown leaves the marker's place or visibility as it was; the code and
// the cover have no such default and are replaced on each call.
void ColorPanel::select(engine::Node& panel, int code,
                        std::optional<std::pair<double, double>> markerAt,
                        std::optional<bool> markerShown, bool coverSecond) {
  if (engine::Node* m = panel.find("Colorselectionmarker")) {
    if (markerAt) m->setPosition(markerAt->first, markerAt->second);
    if (markerShown) m->setVisible(*markerShown);
  }
  colorselection_ = code;
  if (engine::Node* cover = panel.find("Hidesecondpalette")) cover->setVisible(coverSecond);
  // The second palette's "Any colour" button goes with it.
  if (engine::Node* any = panel.find("Customcolorbutton2")) any->setVisible(!coverSecond);
  refreshMarks();
}

void ColorPanel::GotoitemsClick() { ctx_.setShown("Panels2color", false); }

void ColorPanel::ColorbuttonClick(int family) {
  if (engine::Node* p = panel()) showFamily(*p, family);
}

void ColorPanel::TargetButtonClick(const TargetButton& b) {
  // The marker's visibility is the page's: a target button only moves it.
  if (engine::Node* p = panel())
    select(*p, b.code, {{b.markerX, b.markerY}}, std::nullopt, b.coverSecondPalette);
}

void ColorPanel::applySwatch(const engine::Node& swatch, bool second) {
  // Code 1 stands in until a page has chosen a target; a code without a row tints nothing.
  const TargetCode* row = targetCode(colorselection_.value_or(1));
  if (!row) return;
  const engine::ColorTransform tint = swatch.tint();
  doll::DollModel& doll = ctx_.doll();
  for (std::string_view slot : second ? row->second : row->first) doll.setTint(slot, tint);
  refreshMarks();
}

void ColorPanel::RandomcolorClick(bool second) {
  const TargetCode* row = targetCode(colorselection_.value_or(1));
  if (!row) return;
  std::string_view picker = second ? row->random2 : row->random1;
  if (picker.empty()) return;
  ctx_.setRandomColor(picker);
  refreshMarks();
}

void ColorPanel::refreshMarks() {
  engine::Node* p = panel();
  if (!p) return;
  marks_.markTab(*p, p->find(familyName("Colorbutton", openFamily_, "")), ctx_.services().scene);
  static const std::vector<std::string_view> kNoSlots;
  const TargetCode* row = targetCode(colorselection_.value_or(1));
  // Each palette rings the swatch its own target wears.
  for (bool second : {false, true}) {
    const engine::Node* ringed = nullptr;
    const auto& picker = (second ? second_ : first_)[openFamily_ - 1];
    const auto& slots = row ? (second ? row->second : row->first) : kNoSlots;
    if (!slots.empty() && picker) {
      // Only the first slot decides the ring, though applySwatch() tints them all. The tint must
      // match exactly and the first equal swatch wins; with no match ringed stays null, which
      // hides the ring.
      const engine::ColorTransform worn = ctx_.doll().tint(slots.front());
      for (const engine::Node* s : picker->buttons())
        if (s->tint() == worn) {
          ringed = s;
          break;
        }
    }
    marks_.ringSwatch(*p, ringed, second);
  }
}

}  // namespace color
