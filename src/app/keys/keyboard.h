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
//   ctrl+z undo; ctrl+shift+z, ctrl+y redo; ctrl+s save; ctrl+e the export box; escape closes the
//   topmost box or leaves the zoom; tab, shift+tab, the arrows, home and end move the focus; return
//   and space tap the focused button; pageup and pagedown flip the item page; f11 and alt+return
//   full screen; ctrl+q quits; ctrl+c and ctrl+v copy and paste the doll code.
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
  // Ctrl+O opens the gallery; while it shows, Escape and PageUp/PageDown are its own.
  struct GalleryControl {
    std::function<void()> open;
    std::function<bool()> isOpen;
    std::function<void()> escape;
    std::function<void(int)> flip;
  };
  void setGalleryControl(GalleryControl control) { gallery_ = std::move(control); }
  // Ctrl+S while zoomed in, where no save button can be tapped: says why nothing was saved.
  void setZoomedSaveNote(std::function<void()> note) { zoomedSaveNote_ = std::move(note); }

  // Ctrl+E: the export box, where a save button could be tapped now.
  void setExportBox(std::function<void()> open) { openExportBox_ = std::move(open); }

  // One key press, handled as an event of its own.
  void press(const KeyCombo& combo);
  // Text typed (the platform's text input, after its key presses), as an event of its own: it
  // goes to the focused control if that is a text field, else nowhere.
  void type(std::string_view text);
  // What the focused control (empty when none is) makes of a plain key before the keys' own
  // meanings, and of typed text; each says whether it took it.
  struct FocusedInput {
    std::function<bool(const std::string& focus, const KeyCombo&)> key;
    std::function<bool(const std::string& focus, std::string_view text)> text;
  };
  void setFocusedInput(FocusedInput input) { focused_ = std::move(input); }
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
  void save();
  void exportBox();
  void flip(int by);
  // Where the focus may go now: inside an open box, else anywhere a tap reaches.
  engine::Node& focusScope();
  void moveFocus(const std::string& how);
  void tapFocused();
  void setFocus(engine::Node* node);
  void followFocus();
  void followBox();
  engine::Node* replacement();

  AppContext& ctx_;
  FocusRing ring_;
  WindowControl window_;
  ClipboardControl clipboard_;
  GalleryControl gallery_;
  std::function<void()> zoomedSaveNote_;
  std::function<void()> openExportBox_;
  FocusedInput focused_;
  std::string focus_;
  engine::Rect focusRect_;      // where the focused button was last seen, on the screen
  int focusGroup_ = 0;          // and its group
  std::string openBox_;         // the box shown at the end of the last event, empty when none
  std::string focusBeforeBox_;  // the focus when that box opened
};

}  // namespace app
