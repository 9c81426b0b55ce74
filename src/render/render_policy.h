#pragma once

#include <algorithm>
#include <cstddef>

namespace render {

// Bytes of one frame of w x h pixels.
constexpr std::size_t frameBytes(int w, int h) {
  return static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)) * 4;
}

// The screen the limits were first measured on, a phone's 1080 x 1920: 7.9 MB a frame.
constexpr std::size_t kReferenceFrameBytes = frameBytes(1080, 1920);

// The renderer's memory limits for frames of w x h pixels, all in bytes, in one place. Each
// follows the frame: a larger screen shows larger rasters of the same pictures, so a limit in
// fixed bytes holds fewer of them and a tap redraws what a phone keeps.
struct RenderPolicy {
  // Every raster held beside the frame's own (the cache's shares, the shelf, what is drawn
  // ahead), the frame's included: 30 MB at the reference, plus half of each byte a frame has
  // beyond it, so a large screen keeps its hidden panels without holding four frames of them.
  std::size_t totalBytes;
  // The shares of the total, least recently used first: rasters the scene can show without
  // building anything (hidden panels), 80%; tinted copies off screen, 27%; rasters of pages
  // left and old scales, 27%. They overlap on purpose: one kind alone may use most of the room.
  std::size_t rasterBytes, tintedBytes, staleBytes;
  // Packed copies of rasters let go (about twenty to one): a tenth of the total holds the
  // rasters of a few dolls.
  std::size_t shelfBytes;
  // Whole bitmaps on the drawing threads at once (a bitmap is whole until its raster keeps it
  // in pieces): a frame and a half at the reference, so a screen-size backdrop and a doll draw
  // side by side, plus half of each byte a larger frame has beyond it, so eight workers drawing
  // zoomed parts never hold several frames. Two bitmaps are drawn side by side whatever this.
  std::size_t drawingRoomBytes;
};

constexpr RenderPolicy renderPolicy(int w, int h) {
  const std::size_t frame = frameBytes(w, h);
  const std::size_t beyond = frame > kReferenceFrameBytes ? frame - kReferenceFrameBytes : 0;
  RenderPolicy p{};
  p.totalBytes = (std::size_t{30} << 20) + beyond / 2;
  p.rasterBytes = p.totalBytes / 5 * 4;
  p.tintedBytes = p.totalBytes / 15 * 4;
  p.staleBytes = p.tintedBytes;
  p.shelfBytes = p.totalBytes / 10;
  p.drawingRoomBytes = std::min(frame, kReferenceFrameBytes) / 2 * 3 + beyond / 2;
  return p;
}

}  // namespace render
