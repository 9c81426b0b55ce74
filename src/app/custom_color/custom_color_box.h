#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/keys/key_combo.h"
#include "color/color_panel.h"
#include "color/custom_color.h"
#include "context/app_context.h"
#include "export/veil.h"

namespace app {

// The box `customColorBox`, opened by `Customcolorbutton1` and `Customcolorbutton2` at the end
// of the colour panel's palettes: any colour for that palette's target. The field
// `customColorField` sets hue (left to right) and saturation (full at the top), the slider
// `customColorValue` the brightness, both by tap, by drag and by the arrow keys while focused;
// `customColorHex` takes typed text. All three show one colour, in the preview too.
// `customColorOk` tints the target as a swatch of that colour would (one step of the history);
// with a bad hex value it does nothing and the box says why. `customColorRecent1` to
// `customColorRecent8` are the colours picked this way in this run, newest first; a tap puts
// one back in the box. `customColorClose` and Escape close the box; while it shows, a veil
// keeps taps off the editor. A view only: the doll model does the tinting.
class CustomColorBox {
 public:
  static constexpr std::string_view kNodeName = "customColorBox";
  static constexpr std::string_view kHex = "customColorHex";

  CustomColorBox(AppContext& ctx, color::ColorPanel& panel);
  ~CustomColorBox();
  CustomColorBox(const CustomColorBox&) = delete;
  CustomColorBox& operator=(const CustomColorBox&) = delete;

  // Opens on the colour the palette's target wears now.
  void open(bool second);
  void close();
  bool isOpen() const;
  void ok();

  // The box's colour (the last good one while the hex text is bad), null while closed.
  std::optional<std::uint32_t> shownColor() const;
  // Text typed into the focused control (the hex field while nothing has the focus); false
  // where it is no text field of the box.
  bool type(const std::string& focus, std::string_view text);
  // A key while a control of the box has the focus; false where the key is not its own.
  bool key(const std::string& focus, const KeyCombo& combo);
  const std::vector<std::uint32_t>& recent() const { return recent_; }

 private:
  void fieldAt(double localX, double localY);
  void valueAt(double localX);
  void dragged(engine::Node& pressed, double stageX, double stageY);
  void setColor(std::uint32_t c);
  void setHsv(const color::Hsv& hsv);
  void editHex(std::string text);
  void pickRecent(int k);
  void show();
  void showText();
  void showRecent();
  engine::Node* box() const { return ctx_.find(kNodeName); }

  AppContext& ctx_;
  color::ColorPanel& panel_;
  saving::Veil veil_;
  bool second_ = false;
  color::Hsv hsv_;
  std::uint32_t color_ = 0xffffff;
  std::string hex_;            // the text in the hex field
  std::string error_;          // why that text is no colour, empty when it is one
  bool replaceOnType_ = true;  // the text counts as selected: typing replaces it
  std::vector<std::uint32_t> recent_;
};

}  // namespace app
