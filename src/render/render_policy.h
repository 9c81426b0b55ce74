#pragma once

#include <cstddef>

namespace render {

// Every limit of the renderer in one place, each a function of the frame it draws (w x h
// pixels), with its unit and the reason for it.
struct RenderPolicy {
  // Bytes of whole bitmaps on the drawing threads at once (a bitmap is whole until its raster
  // keeps it in pieces): a frame and a half, so a screen-size backdrop and a doll draw side
  // by side while eight workers drawing zoomed parts never hold several frames.
  std::size_t drawingRoomBytes;
};

// Bytes of one frame of w x h pixels.
constexpr std::size_t frameBytes(int w, int h) {
  return static_cast<std::size_t>(w > 0 ? w : 0) * static_cast<std::size_t>(h > 0 ? h : 0) * 4;
}

constexpr RenderPolicy renderPolicy(int w, int h) {
  RenderPolicy p{};
  p.drawingRoomBytes = frameBytes(w, h) * 3 / 2;
  return p;
}

}  // namespace render
