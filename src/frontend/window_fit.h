#pragma once

namespace frontend {

struct WindowSize {
  int w = 0, h = 0;
  bool operator==(const WindowSize&) const = default;
};

// The smallest window the layouts still read well in.
inline constexpr WindowSize kMinimumWindow{360, 400};

// What the title bar and frame of a window manager usually take, before the window is shown
// and its own frame can be asked for.
inline constexpr WindowSize kFrameAllowance{16, 48};

// `want` scaled down, never up, to fit within `room`, its shape kept (whole pixels, each side
// at least 1). A room with no size leaves `want` as it is.
WindowSize fitWindow(WindowSize want, WindowSize room);

}  // namespace frontend
