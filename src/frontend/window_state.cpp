/*
 * Talks to Xlib directly for what SDL does not offer: an error handler that reports and carries
 * on, and a reading of the window's full-screen state from its property on the X server.
 */
#include "frontend/window_state.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace frontend {
namespace {

int reportXError(Display* display, XErrorEvent* e) {
  char text[128] = "";
  XGetErrorText(display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "dollmaker: X error ignored: %s (request %d)\n", text, e->request_code);
  return 0;
}

}  // namespace

void survivePassingXErrors() { XSetErrorHandler(reportXError); }

std::optional<bool> fullScreenByWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version, so it must be filled in before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  Display* display = info.info.x11.display;
  // True looks the atom up without creating it; None means no client has ever named it, so the
  // state cannot be set.
  const Atom state = XInternAtom(display, "_NET_WM_STATE", True);
  const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (state == None || full == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, info.info.x11.window, state, 0, 64, False, XA_ATOM, &type,
                         &format, &count, &after, &data) != Success)
    return std::nullopt;
  bool on = false;
  // Xlib hands format 32 data over as an array of longs, which is the size of Atom, even where a
  // long has 64 bits.
  if (data && type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) on = on || atoms[i] == full;
  }
  if (data) XFree(data);
  return on;
}

}  // namespace frontend
