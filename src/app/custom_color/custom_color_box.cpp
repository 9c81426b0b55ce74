#include "app/custom_color/custom_color_box.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "color/target_codes.h"
#include "engine/picture.h"

namespace app {
namespace {

// Where the box's controls lie, in its own units (as the art draws them).
constexpr double kFieldX = 30, kFieldY = 92, kFieldW = 250, kFieldH = 150;
constexpr double kValueX = 30, kValueY = 250, kValueW = 250, kValueH = 50;
constexpr double kMarkR = 11, kKnobR = 15;
constexpr double kHexW = 166, kHexCentreX = 304 + kHexW / 2, kHexTextY = 14, kHexTextW = 150;
constexpr double kErrorY = 226, kErrorW = 176, kErrorLine = 20;
constexpr std::uint32_t kInk = 0x3b2a4f, kErrorInk = 0xb83a72;
constexpr std::size_t kHexMost = 16;  // longer text is no colour and would not fit
// What an arrow key moves: hue in degrees, saturation and brightness in parts of one.
constexpr double kHueStep = 5, kStep = 0.05;

std::string recentName(int k, std::string_view suffix = {}) {
  return "customColorRecent" + std::to_string(k) + std::string(suffix);
}

// The reason in lines short enough for the column under the hex field.
std::vector<std::string> wrapped(const std::string& text, std::size_t most = 20) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flush = [&] {
    if (word.empty()) return;
    if (!line.empty() && line.size() + 1 + word.size() > most) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char ch : text) {
    if (ch == ' ')
      flush();
    else
      word += ch;
  }
  flush();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool shown(const engine::Node* n) {
  for (; n; n = n->parent())
    if (!n->visible()) return false;
  return true;
}

}  // namespace

CustomColorBox::CustomColorBox(AppContext& ctx, color::ColorPanel& panel)
    : ctx_(ctx), panel_(panel), veil_(ctx, "customColorBoxVeil") {
  ctx_.onClick("Customcolorbutton1", "CustomcolorbuttonClick",
               [this](const engine::PointerEvent&) { open(false); });
  ctx_.onClick("Customcolorbutton2", "CustomcolorbuttonClick",
               [this](const engine::PointerEvent&) { open(true); });
  auto& reg = ctx_.behaviours();
  reg.onPress("customColorField", "customColorFieldPress",
              [this](const engine::PointerEvent& e) { fieldAt(e.localX, e.localY); });
  reg.onPress("customColorValue", "customColorValuePress",
              [this](const engine::PointerEvent& e) { valueAt(e.localX); });
  ctx_.onClick(kHex, "customColorHexClick", [this](const engine::PointerEvent&) {
    // A tap selects the text: what is typed next replaces it.
    replaceOnType_ = true;
  });
  for (int k = 1; k <= static_cast<int>(color::kRecentColors); ++k)
    ctx_.onClick(recentName(k), "customColorRecentClick",
                 [this, k](const engine::PointerEvent&) { pickRecent(k); });
  ctx_.onClick("customColorOk", "customColorOkClick",
               [this](const engine::PointerEvent&) { ok(); });
  ctx_.onClick("customColorClose", "customColorCloseClick",
               [this](const engine::PointerEvent&) { close(); });
}

CustomColorBox::~CustomColorBox() { ctx_.stage().setDragListener({}); }

bool CustomColorBox::isOpen() const { return shown(box()); }

void CustomColorBox::open(bool second) {
  if (!ctx_.editorShown() || ctx_.openBox() || !box()) return;
  const color::TargetCode* row = color::targetCode(panel_.colorselection().value_or(1));
  if (!row) return;
  const auto& slots = second ? row->second : row->first;
  if (slots.empty()) return;
  second_ = second;
  ctx_.setShown("toolTip", false);
  // The target's colour: a swatch tint's multipliers are its channels over 255.
  const engine::ColorTransform t = ctx_.doll().tint(slots.front());
  auto channel = [](double m) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(m, 0.0, 1.0) * 255));
  };
  setColor((channel(t.redMultiplier) << 16) | (channel(t.greenMultiplier) << 8) |
           channel(t.blueMultiplier));
  replaceOnType_ = true;
  showRecent();
  veil_.show();
  ctx_.setShown(kNodeName, true);
  // Only while the box shows: a held pointer's every move is an event then.
  ctx_.stage().setDragListener(
      [this](const engine::PointerEvent& e) { dragged(*e.currentTarget, e.localX, e.localY); });
}

void CustomColorBox::close() {
  if (!isOpen()) return;
  ctx_.stage().setDragListener({});
  ctx_.setShown(kNodeName, false);
  veil_.hide();
  // What the box covered was not seen: the second tap of a double tap stays off it.
  ctx_.stage().absorbDoubleTap();
}

void CustomColorBox::ok() {
  if (!isOpen() || !error_.empty()) return;
  const color::TargetCode* row = color::targetCode(panel_.colorselection().value_or(1));
  if (!row) return;
  const engine::ColorTransform tint = color::customTint(color_);
  doll::DollModel& doll = ctx_.doll();
  for (std::string_view slot : second_ ? row->second : row->first) doll.setTint(slot, tint);
  color::rememberColor(recent_, color_);
  close();
  panel_.refreshMarks();
}

std::optional<std::uint32_t> CustomColorBox::shownColor() const {
  if (!isOpen()) return std::nullopt;
  return color_;
}

void CustomColorBox::fieldAt(double localX, double localY) {
  const double x = std::clamp(localX / kFieldW, 0.0, 1.0);
  const double y = std::clamp(localY / kFieldH, 0.0, 1.0);
  // The right edge is red again: keep the hue below 360.
  setHsv({std::min(x * 360, 359.999), 1 - y, hsv_.v});
}

void CustomColorBox::valueAt(double localX) {
  setHsv({hsv_.h, hsv_.s, std::clamp(localX / kValueW, 0.0, 1.0)});
}

void CustomColorBox::dragged(engine::Node& pressed, double localX, double localY) {
  if (!isOpen()) return;
  if (pressed.name() == "customColorField")
    fieldAt(localX, localY);
  else if (pressed.name() == "customColorValue")
    valueAt(localX);
}

// A colour from outside the field (the target's, a recent one, a hex value): the field and the
// slider show where it lies.
void CustomColorBox::setColor(std::uint32_t c) {
  color_ = c & 0xffffff;
  hsv_ = color::hsvOf(color_);
  hex_ = color::hexText(color_);
  error_.clear();
  show();
}

void CustomColorBox::setHsv(const color::Hsv& hsv) {
  hsv_ = hsv;
  color_ = color::colorOf(hsv_);
  hex_ = color::hexText(color_);
  error_.clear();
  replaceOnType_ = true;
  show();
}

void CustomColorBox::editHex(std::string text) {
  if (text.size() > kHexMost) text.resize(kHexMost);
  hex_ = std::move(text);
  const color::HexReading r = color::readHexColor(hex_);
  error_ = r.error;
  if (r.color) {
    // The field keeps the hue and saturation where a grey or black leaves them open.
    const color::Hsv was = hsv_;
    color_ = *r.color;
    hsv_ = color::hsvOf(color_);
    if (hsv_.s == 0) hsv_.h = was.h;
    if (hsv_.v == 0) hsv_.s = was.s;
  }
  show();
}

bool CustomColorBox::type(const std::string& focus, std::string_view text) {
  // With no focus (a mouse took the ring away) the box's one text field takes the typing.
  if (!isOpen() || (focus != kHex && !focus.empty())) return false;
  std::string now = replaceOnType_ ? std::string() : hex_;
  replaceOnType_ = false;
  for (char ch : text)
    if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f) now += ch;
  editHex(std::move(now));
  return true;
}

bool CustomColorBox::key(const std::string& focus, const KeyCombo& c) {
  if (!isOpen() || c.ctrl || c.alt || c.shift) return false;
  const std::string& k = c.key;
  if (focus == kHex || focus.empty()) {
    if (k == "backspace") {
      std::string now = replaceOnType_ ? std::string() : hex_;
      replaceOnType_ = false;
      // One character back, a whole UTF-8 sequence at a time.
      while (!now.empty() && (static_cast<unsigned char>(now.back()) & 0xC0) == 0x80)
        now.pop_back();
      if (!now.empty()) now.pop_back();
      editHex(std::move(now));
      return true;
    }
    if (k == "return") {
      ok();
      return true;
    }
    // A space is text here (the text input brings it), not a tap.
    return k == "space";
  }
  const double dx = k == "left" ? -1 : k == "right" ? 1 : 0;
  const double dy = k == "down" ? -1 : k == "up" ? 1 : 0;
  if (dx == 0 && dy == 0) return false;
  if (focus == "customColorField") {
    setHsv({std::fmod(hsv_.h + dx * kHueStep + 360, 360.0),
            std::clamp(hsv_.s + dy * kStep, 0.0, 1.0), hsv_.v});
    return true;
  }
  if (focus == "customColorValue") {
    setHsv({hsv_.h, hsv_.s, std::clamp(hsv_.v + (dx + dy) * kStep, 0.0, 1.0)});
    return true;
  }
  return false;
}

void CustomColorBox::pickRecent(int k) {
  if (k < 1 || k > static_cast<int>(recent_.size())) return;
  setColor(recent_[static_cast<std::size_t>(k - 1)]);
  replaceOnType_ = true;
}

// The marks, the preview, the track's colour and the texts follow the box's colour.
void CustomColorBox::show() {
  engine::Node* b = box();
  if (!b) return;
  const engine::ColorTransform tint = color::customTint(color_);
  if (engine::Node* preview = b->find("customColorPreview")) preview->setTint(tint);
  if (engine::Node* mark = b->find("customColorFieldMark"))
    mark->setPosition(kFieldX + hsv_.h / 360 * kFieldW - kMarkR,
                      kFieldY + (1 - hsv_.s) * kFieldH - kMarkR);
  if (engine::Node* knob = b->find("customColorValueMark"))
    knob->setPosition(kValueX + hsv_.v * kValueW - kKnobR, kValueY + kValueH / 2 - kKnobR);
  // The field darkens with the brightness; the track runs from black to the brightest.
  if (engine::Node* shade = b->find("customColorFieldShade")) {
    engine::ColorTransform t;
    t.alphaMultiplier = 1 - hsv_.v;
    shade->setTint(t);
  }
  if (engine::Node* track = b->find("customColorValueTrack"))
    track->setTint(color::customTint(color::colorOf({hsv_.h, hsv_.s, 1})));
  showText();
}

void CustomColorBox::showText() {
  engine::Node* b = box();
  engine::Node* field = b ? b->find(kHex) : nullptr;
  if (!field) return;
  platform::SceneRenderer& scene = ctx_.services().scene;
  auto placed = [&](engine::Node& parent, std::string_view name, std::vector<std::string> lines,
                    double size, std::uint32_t ink, double x, double y, double most) {
    engine::Node* n = parent.child(name);
    if (!n) {
      auto made = std::make_unique<engine::Node>(std::string(name));
      made->setIgnoresTouches(true);
      n = &parent.addChild(std::move(made));
    }
    auto words = lines.empty() ? nullptr : scene.textPicture({std::move(lines), size, ink, false});
    n->setPicture(words);
    n->setVisible(words != nullptr);
    const double w = words ? words->bounds().w : 0;
    n->setScale(w > most ? most / w : 1);
    n->setPosition(x, y);
  };
  // The text in the field's own units, centred in it.
  placed(*field, "customColorHexText", {hex_.empty() ? std::string(" ") : hex_}, 26, kInk,
         kHexW / 2, kHexTextY, kHexTextW);
  placed(*b, "customColorError", error_.empty() ? std::vector<std::string>{} : wrapped(error_),
         kErrorLine - 1, kErrorInk, kHexCentreX, kErrorY, kErrorW);
}

void CustomColorBox::showRecent() {
  engine::Node* b = box();
  if (!b) return;
  for (int k = 1; k <= static_cast<int>(color::kRecentColors); ++k) {
    const bool has = k <= static_cast<int>(recent_.size());
    ctx_.setShown(recentName(k), has);
    if (!has) continue;
    if (engine::Node* swatch = b->find(recentName(k, "Swatch")))
      swatch->setTint(color::customTint(recent_[static_cast<std::size_t>(k - 1)]));
  }
}

}  // namespace app
