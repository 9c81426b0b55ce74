#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/stage.h"

namespace app {

// A button a user can tap now, with its rectangle on the screen.
struct TapTarget {
  engine::Node* node;
  engine::Rect rect;  // stage pixels, cut to the screen
};

// The node's rectangle in stage pixels, cut to the screen (empty when off it).
engine::Rect screenRect(engine::Stage& stage, const engine::Node& node);

// A point where a touch reaches the button through the real hit test, or nothing (hidden,
// off the screen, or covered by something else).
std::optional<std::pair<double, double>> tapPoint(engine::Stage& stage, engine::Node& button);

// Presses and releases at that point: the same path as a finger. False when no point reaches
// the button.
bool tapLikeAFinger(engine::Stage& stage, engine::Node& button);

// The buttons under `scope` that are shown and on the screen, but for the disabled looks, in
// reading order: by rows from the top (a button whose top lies in the upper half of the row's
// first button joins that row), and left to right within a row. Whether a tap reaches each is
// left to tapPoint(): a hit test costs a walk over the scene, and a key needs only the next.
std::vector<TapTarget> buttonsInReadingOrder(engine::Stage& stage, engine::Node& scope);

// The name scripts use for a node: its own, or for an unnamed one (a swatch) its parent's with
// its place among the parent's children counted from 1, as "Color4colors[3]".
std::string scriptName(const engine::Node& node);
// The node that name denotes under `root`, or null.
engine::Node* findByScriptName(engine::Node& root, const std::string& name);

}  // namespace app
