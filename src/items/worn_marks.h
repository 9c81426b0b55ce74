#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "context/app_context.h"

namespace items {

// The marks that tell the user what is chosen now: the tab of the category shown, on both tab
// bars, and on each item page the tile of every variant the doll wears. Drawing only: a mark
// is a run-time frame inside its button that takes no touches and changes no size.
//
// The marks follow the doll and the pages by themselves: they are brought up to date at the
// end of every event, whoever changed the doll (an item button, a random pick, a whole-doll
// action) and however the page came into view.
class WornMarks {
 public:
  explicit WornMarks(app::AppContext& ctx);
  ~WornMarks();
  WornMarks(const WornMarks&) = delete;
  WornMarks& operator=(const WornMarks&) = delete;

  // `button` on item page `page` is marked while `worn()` holds.
  void tile(std::string_view page, std::string button, std::function<bool()> worn);

  // Brings every mark in line with the doll and the category shown.
  void refresh();

  // The name of the mark node inside `button` (it exists once the button was first marked).
  static std::string markName(std::string_view button) { return std::string(button) + "Mark"; }

 private:
  struct Tile {
    std::string button;
    std::function<bool()> worn;
  };
  struct Page {
    std::string name;
    std::vector<Tile> tiles;
    std::unordered_map<std::string, std::size_t> tileIndex;  // button name -> tile
  };
  void mark(engine::Node* button, bool on);
  // Calls fn for each node under `under` named in `names`, with its index; not below one.
  static void forEachNamed(engine::Node& under,
                           const std::unordered_map<std::string, std::size_t>& names,
                           const std::function<void(engine::Node&, std::size_t)>& fn);

  app::AppContext& ctx_;
  std::vector<Page> pages_;
  std::unordered_map<std::string, std::size_t> pageIndex_;  // page name -> pages_
  // The doll's revision and the item page host's tree tick the marks were last set at.
  struct Marked {
    std::uint64_t doll = ~std::uint64_t{0}, pages = 0;
  } marked_;
};

}  // namespace items
