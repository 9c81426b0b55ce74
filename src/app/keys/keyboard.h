#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/keys/focus_ring.h"
#include "app/keys/key_combo.h"
#include "context/app_context.h"

namespace app {

// What the keys do, for the window and for scripts alike. Keys only stand for taps: a key that
// means a button taps that button through the real pointer path, so it does exactly what the
// button does and nothing where the button cannot be tapped now (hidden, disabled, covered).
//   ctrl+z undo; ctrl+shift+z, ctrl+y redo; ctrl+s save; escape closes the topmost box or
//   leaves the zoom; tab, shift+tab, the arrows, home and end move the focus; return and space
//   tap the focused button; pageup and pagedown flip the item page; f11 and alt+return full
//   screen; ctrl+q quits; ctrl+c and ctrl+v copy and paste the doll code.
class Keyboard {
 public:
  // What only the host of the app can do.
  struct WindowControl {
    std::function<void()> toggleFullScreen;
    std::function<void()> quit;
  };

  explicit Keyboard(AppContext& ctx);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  void setWindowControl(WindowControl control) { window_ = std::move(control); }

  // Ctrl+C and Ctrl+V: the doll's code onto the clipboard and a code from it.
  struct ClipboardControl {
    std::function<void()> copy;
    std::function<void()> paste;
  };
  void setClipboardControl(ClipboardControl control) { clipboard_ = std::move(control); }

  // One key press, handled as an event of its own.
  void press(const KeyCombo& combo);
  // A pointer event from the user (not one a key makes): the focus and its ring go.
  void pointerInput();

  // The focused node by its script name, empty when none.
  const std::string& focus() const { return focus_; }

 private:
  void handle(const KeyCombo& combo);
  // Taps the button of that name through the pointer path, if a tap reaches it now.
  bool tap(std::string_view name);
  // The name of a tool-bar button on the tool bar shown now.
  std::string onToolBar(std::string_view portraitName) const;
  void escape();
  void flip(int by);
  // Where the focus may go now: inside an open box, else anywhere a tap reaches.
  engine::Node& focusScope();
  void moveFocus(const std::string& how);
  void tapFocused();
  void setFocus(engine::Node* node);
  void followFocus();

  AppContext& ctx_;
  FocusRing ring_;
  WindowControl window_;
  ClipboardControl clipboard_;
  std::string focus_;
  // The ring was last put round `focus_` at this tree tick and screen size: while they hold,
  // it still stands right.
  std::array<std::uint64_t, 3> ringAt_{};
  std::string ringFor_;
};

}  // namespace app
