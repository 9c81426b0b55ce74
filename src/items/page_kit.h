#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "context/app_context.h"
#include "items/worn_marks.h"

namespace items {

// What the item-page units share: a page's set-up, hooking buttons by name, and tiles that
// are marked while the doll wears what they select. Every button is hooked through the
// registry, so it gets its handler each time its page is created afresh.
class PageKit {
 public:
  PageKit(app::AppContext& ctx, WornMarks& marks) : ctx_(ctx), marks_(marks) {}

  app::AppContext& ctx() { return ctx_; }
  doll::DollModel& doll() const { return ctx_.doll(); }
  // The draw of a random pick.
  doll::RandomDraw random() const {
    return [&ctx = ctx_] { return ctx.services().random.next(); };
  }

  // The set-up of item page `page`, each time it comes into view: the colour panel turns to
  // `colorPage`, shown or hidden.
  void page(std::string_view page, int colorPage);
  // `name` runs `act` on each click; the handler is called `nameClick`.
  void button(std::string_view name, std::function<void()> act);
  // Buttons `prefix`1 to `prefix`count; button k runs act(k).
  void family(std::string_view prefix, int count, const std::function<void(int)>& act);

  // One draw for the group of `slot` over its item page's range (SlotGroup::pageRandomN).
  void pickRandom(std::string_view slot);
  // A button that does pickRandom(slot).
  void randomButton(std::string_view name, std::string_view slot) {
    button(name, [this, slot] { pickRandom(slot); });
  }

  // Numbered tiles on `page` that set the group of `slot` to variant k; tile k is marked
  // while the group shows k.
  void setTiles(std::string_view page, std::string_view prefix, int count, const std::string& slot,
                const std::function<void(int)>& after = {});
  // Tiles that toggle variant k + 1 of the group of `slot` (a second tap goes back to 1);
  // tile k is marked while the group shows k + 1.
  void toggleTiles(std::string_view page, std::string_view prefix, int count,
                   const std::string& slot);
  // Marks `button` on `page` while `worn()` holds.
  void markWhile(std::string_view page, std::string button, std::function<bool()> worn) {
    marks_.tile(page, std::move(button), std::move(worn));
  }
  // The slot is shown and wears that variant now.
  std::function<bool()> shows(std::string slot, int variant) const;

 private:
  app::AppContext& ctx_;
  WornMarks& marks_;
};

}  // namespace items
