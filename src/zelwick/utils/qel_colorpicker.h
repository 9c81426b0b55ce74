#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "engine/picture.h"
#include "zelwick/utils/common.h"

namespace zelwick::utils {

// A grid of square swatches, one per colour, inside a node of its own. A swatch is a button
// whose picture is a white rectangle and whose tint is its colour's swatch tint, so it shows
// exactly the colour. One remembered click handler goes to every swatch of every rebuild.
//
// Columns and rows count from 1: swatch i (from 0) stands at
// ((margin + width) * (1 + i mod C), (margin + height) * (1 + i div C)), one cell in from the
// node's origin; owners place the node accordingly.
//
// The node is owned by the picker until takeNode() hands it to a container; the container
// must then outlive the picker's use of it (the colour panel's family containers live as long
// as the panel).
class QelColorpicker {
 public:
  using Schemes = std::map<std::string, std::vector<ColorValue>, std::less<>>;

  // `nodeName` names the picker node (scripts address swatches as NAME[i]).
  explicit QelColorpicker(int columns, std::string nodeName = {});
  QelColorpicker(const QelColorpicker&) = delete;
  QelColorpicker& operator=(const QelColorpicker&) = delete;

  // Stores a scheme under the name, replacing any stored there.
  static void AddColorScheme(std::string_view name, std::vector<ColorValue> colors);
  // The registry shared by every picker (read-only view, for callers that list schemes).
  static const Schemes& colorSchemes() { return _colorSchemes(); }

  engine::Node& picker() const { return *node_; }
  // Hands the picker node to its owner's container (once; later calls give null).
  std::unique_ptr<engine::Node> takeNode() { return std::move(ownedNode_); }

  int numberOfCols() const { return _numberOfCols; }
  int margin() const { return _margin; }
  int buttonWidth() const { return _buttonWidth; }
  int buttonHeight() const { return _buttonHeight; }

  void AddStandardColors();
  void AddSkintones();
  void AddStandardColorsAndSkintones();
  void SetSizesAndMargin(int width, int height, int margin, int columns);
  void AddColorsFromScheme(std::string_view scheme);
  void ClearAndSetColorScheme(std::string_view scheme);
  // Appends the colour; its swatch appears at the next rebuild.
  void AddColor(ColorValue color);
  // Empties the colours and the swatch list; the node keeps its swatches until the next rebuild.
  void ClearColors();
  void AddButtonEventhandlers(const ClickHandler& handler);
  void RemoveEventhandlers(const ClickHandler& handler);
  // Rebuild: a new swatch per colour, the remembered handler on each, laid out in the node.
  // Every earlier swatch leaves the node.
  void UpdateButtons();
  // One swatch drawn uniformly with `draw` (in [0, 1)) gets a synthetic click; its handler
  // runs before this returns. Nothing happens without swatches.
  void SetRandomColor(const std::function<double()>& draw);

  // The swatches of the last rebuild, in colour order.
  const std::vector<engine::Node*>& buttons() const { return _buttons; }
  std::size_t colorCount() const { return _colors.size(); }

 private:
  static Schemes& _colorSchemes();
  void CreateDefaultSchemes();
  void ClearPickerNode();
  void UpdatePickerNode();

  int _numberOfCols;
  int _margin = 0;
  int _buttonWidth = 55;
  int _buttonHeight = 55;
  std::optional<ClickHandler> _currentButtonEventhandler;
  std::unique_ptr<engine::Node> ownedNode_;
  engine::Node* node_;
  // Colour values; each swatch's tint is made from its value at the rebuild (the same
  // transform as storing the tint, at a sixteenth of the memory).
  std::vector<ColorValue> _colors;
  std::vector<engine::Node*> _buttons;
  std::shared_ptr<const engine::RectPicture> swatchPicture_;
  // A held or hovered swatch keeps its colour: a frame inside its edge shows the look.
  std::shared_ptr<const engine::Node::LookShown> lookFrame_;
  std::vector<std::unique_ptr<engine::Node>> pending_;  // made by a rebuild, not yet placed
};

}  // namespace zelwick::utils
