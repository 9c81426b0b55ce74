#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "color/panel_marks.h"
#include "color/target_codes.h"
#include "context/app_context.h"
#include "zelwick/utils/qel_colorpicker.h"

namespace color {

// The colour panel `Panels2color`: 13 pages, one per item page, each choosing a default
// target code; 14 family tabs, each family with two palettes from its scheme; target buttons,
// two random buttons through the hidden pickers, and `Gotoitems`. The item pages turn the
// panel to their page; going to the page already shown keeps the target the user chose.
class ColorPanel {
 public:
  static constexpr int kFamilies = 14;

  explicit ColorPanel(app::AppContext& ctx);
  ~ColorPanel();
  ColorPanel(const ColorPanel&) = delete;
  ColorPanel& operator=(const ColorPanel&) = delete;

  // The target code: which slots a swatch of each palette tints. Unset until page 1 set-up.
  std::optional<int> colorselection() const { return colorselection_; }
  // Redraws the tab mark and the swatch ring; for units that change tints behind the
  // panel's back (the whole-doll actions).
  void refreshMarks();

  // Handlers, by their names in the app.
  void GotoitemsClick();
  void ColorbuttonClick(int family);
  void RandomcolorClick(bool second);
  void TargetButtonClick(const TargetButton& b);
  void applySwatch(const engine::Node& swatch, bool second);

 private:
  engine::Node* panel() const { return ctx_.child("Panels2color"); }
  // The end of every event: the marks again, unless neither the doll nor the panel changed.
  void afterEvent();
  void runPageSetup(engine::Node& panel, int page);
  void firstPageSetup(engine::Node& panel);
  void buildPickers(engine::Node& panel);
  void showFamily(engine::Node& panel, int family);
  void select(engine::Node& panel, int code, std::optional<std::pair<double, double>> markerAt,
              std::optional<bool> markerShown, bool coverSecond);

  app::AppContext& ctx_;
  std::optional<int> colorselection_;
  int openFamily_ = 1;
  std::array<std::unique_ptr<zelwick::utils::QelColorpicker>, kFamilies> first_, second_;
  PanelMarks marks_;
  // What the marks were last drawn from: the doll's revision, the panel's tree tick, the
  // family and the target.
  std::array<std::uint64_t, 4> marksFrom_{};
};

}  // namespace color
