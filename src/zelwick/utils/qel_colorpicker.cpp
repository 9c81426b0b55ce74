/*
 * Keeps a list of colours and turns it into a grid of clickable swatches under one node. Colours
 * come in singly or from the shared scheme map, and a rebuild then replaces all swatches, attaches
 * the remembered handler and lays them out. Between rebuilds the colour list and the visible
 * swatches may differ. The node owns the swatches, while the picker keeps plain pointers to them
 * for handlers and random picks.
 */
#include "zelwick/utils/qel_colorpicker.h"

#include <algorithm>

namespace zelwick::utils {

// Built on first use, so a scheme can be stored before any picker exists.
QelColorpicker::Schemes& QelColorpicker::_colorSchemes() {
  static Schemes schemes;
  return schemes;
}

// node_ is read from ownedNode_, so ownedNode_ must stay declared before it. The plain pointer
// goes on serving the picker after takeNode has given ownership away.
QelColorpicker::QelColorpicker(int columns, std::string nodeName)
    : _numberOfCols(columns),
      ownedNode_(std::make_unique<engine::Node>(std::move(nodeName))),
      node_(ownedNode_.get()) {
  CreateDefaultSchemes();
}

// Pickers copy colours out of a scheme, so replacing one does not alter a picker that has already
// loaded it.
void QelColorpicker::AddColorScheme(std::string_view name, std::vector<ColorValue> colors) {
  auto it = _colorSchemes().find(name);
  if (it != _colorSchemes().end())
    it->second = std::move(colors);
  else
    _colorSchemes().emplace(std::string(name), std::move(colors));
}

void QelColorpicker::AddStandardColors() { AddColorsFromScheme("Standard"); }
void QelColorpicker::AddSkintones() { AddColorsFromScheme("Skintones"); }
void QelColorpicker::AddStandardColorsAndSkintones() {
  AddStandardColors();
  AddSkintones();
}

void QelColorpicker::SetSizesAndMargin(int width, int height, int margin, int columns) {
  _buttonWidth = width;
  _buttonHeight = height;
  _margin = margin;
  _numberOfCols = columns;
  UpdateButtons();
}

// Appends to the colours already held, so loading a scheme twice shows it twice. An unknown name
// adds nothing but still rebuilds, and after ClearColors that is what empties the grid.
void QelColorpicker::AddColorsFromScheme(std::string_view scheme) {
  auto it = _colorSchemes().find(scheme);
  if (it != _colorSchemes().end())
    for (ColorValue c : it->second) AddColor(c);
  UpdateButtons();
}

void QelColorpicker::ClearAndSetColorScheme(std::string_view scheme) {
  ClearColors();
  AddColorsFromScheme(scheme);
}

void QelColorpicker::AddColor(ColorValue color) { _colors.push_back(color); }

void QelColorpicker::ClearColors() {
  _buttons.clear();
  _colors.clear();
}

// Only the latest handler is remembered. One attached earlier under another key stays on the
// present swatches but is not carried over to the next rebuild.
void QelColorpicker::AddButtonEventhandlers(const ClickHandler& handler) {
  for (engine::Node* b : _buttons) Common::AddButtonClickEventhandler(*b, handler);
  _currentButtonEventhandler = handler;
}

void QelColorpicker::RemoveEventhandlers(const ClickHandler& handler) {
  for (engine::Node* b : _buttons) Common::RemoveButtonClickEventhandler(*b, handler);
}

namespace {

constexpr const char* kLookFrame = "swatchLookFrame";

// Shows a swatch's look on the frame its picker keeps for that: over the swatch, dark while
// held and faint under the mouse, hidden again when the look ends.
void showSwatchLook(engine::Node& swatch, engine::Node::PointerLook look) {
  engine::Node* picker = swatch.parent();
  if (!picker) return;
  engine::Node* frame = picker->child(kLookFrame);
  if (look == engine::Node::PointerLook::Normal) {
    // Hides the frame only if it still stands on the swatch whose look ended. If another swatch
    // has already taken it over, a late Normal from the old one must not hide it there.
    if (frame && frame->x() == swatch.x() && frame->y() == swatch.y()) frame->setVisible(false);
    return;
  }
  // Made at the first look after a rebuild, since a rebuild clears the frame out along with the
  // swatches; its size therefore follows the current swatch size.
  if (!frame) {
    const engine::Rect r = swatch.contentBounds();
    // The bars are 14 percent of the shorter side but at least 2 thick: a 55 by 55 swatch gets
    // 7.7.
    const double t = std::max(2.0, std::min(r.w, r.h) * 0.14);
    auto made = std::make_unique<engine::Node>(kLookFrame);
    // The frame lies over the swatch, so it has to let touches through to it.
    made->setIgnoresTouches(true);
    // The upright bars stop short of the top and bottom ones, so no corner is painted twice and
    // the faint look stays even.
    const engine::Rect sides[] = {{r.x, r.y, r.w, t},
                                  {r.x, r.bottom() - t, r.w, t},
                                  {r.x, r.y + t, t, r.h - 2 * t},
                                  {r.right() - t, r.y + t, t, r.h - 2 * t}};
    for (const engine::Rect& side : sides) {
      auto bar = std::make_unique<engine::Node>();
      bar->setPicture(std::make_shared<engine::RectPicture>(side, 0xFF3B2A4Fu));
      made->addChild(std::move(bar));
    }
    frame = &picker->addChild(std::move(made));
  }
  engine::ColorTransform faint;
  if (look == engine::Node::PointerLook::Hover) faint.alphaMultiplier = 0.45;
  frame->setTint(faint);
  // The bars were measured in the swatch's own coordinates, so sharing its position lines them up.
  frame->setPosition(swatch.x(), swatch.y());
  frame->setVisible(true);
}

}  // namespace

void QelColorpicker::UpdateButtons() {
  if (!lookFrame_) lookFrame_ = std::make_shared<const engine::Node::LookShown>(showSwatchLook);
  // The plain pointers go before the swatches they point to are taken out of the node.
  _buttons.clear();
  ClearPickerNode();
  // One white picture serves all swatches and is replaced only when the size changes; the tint
  // alone makes them differ.
  if (!swatchPicture_ || swatchPicture_->bounds().w != _buttonWidth ||
      swatchPicture_->bounds().h != _buttonHeight)
    swatchPicture_ = std::make_shared<engine::RectPicture>(
        engine::Rect{0, 0, static_cast<double>(_buttonWidth), static_cast<double>(_buttonHeight)},
        0xFFFFFFFFu);
  _buttons.reserve(_colors.size());
  for (ColorValue c : _colors) {
    auto swatch = std::make_unique<engine::Node>();
    swatch->setButton(true);
    swatch->setPicture(swatchPicture_);
    swatch->showLookWith(lookFrame_);
    swatch->setTint(Common::GetColorTransform(c));
    if (_currentButtonEventhandler)
      Common::AddButtonClickEventhandler(*swatch, *_currentButtonEventhandler);
    // The pointer is taken before the move below empties the unique_ptr.
    _buttons.push_back(swatch.get());
    // Owned by the node from here on; UpdatePickerNode places it.
    pending_.push_back(std::move(swatch));
  }
  UpdatePickerNode();
}

void QelColorpicker::SetRandomColor(const std::function<double()>& draw) {
  if (_buttons.empty()) return;
  // Dropping the fraction gives each swatch an equal share: with 20 swatches a draw of 0.37 gives
  // 7.4 and picks index 7.
  auto i = static_cast<std::size_t>(draw() * static_cast<double>(_buttons.size()));
  i = std::min(i, _buttons.size() - 1);  // a draw just below 1 times n may round up to n
  Common::dispatchClickEventFrom(*_buttons[i]);
}

// Every old swatch goes: one left underneath would still take taps and run its old handler.
void QelColorpicker::ClearPickerNode() {
  // Runs from the last child down, so a removal does not shift the indexes still to be visited.
  for (std::size_t i = node_->childCount(); i-- > 0;) node_->removeChild(node_->childAt(i));
}

void QelColorpicker::UpdatePickerNode() {
  // A count of zero or less gives one swatch per row. With 5 columns, 55 by 55 swatches and no
  // margin, the sixth swatch wraps to column 1 of row 2, at (55, 110).
  const int columns = std::max(_numberOfCols, 1);
  int column = 1, row = 1;
  for (auto& swatch : pending_) {
    swatch->setPosition(static_cast<double>((_margin + _buttonWidth) * column),
                        static_cast<double>((_margin + _buttonHeight) * row));
    node_->addChild(std::move(swatch));
    if (++column > columns) {
      ++row;
      column = 1;
    }
  }
  // Only emptied pointers are left after the moves; they must go, or the next rebuild would try to
  // place them.
  pending_.clear();
}

}  // namespace zelwick::utils
