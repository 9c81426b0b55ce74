#pragma once

namespace render {
class Renderer;
}

namespace memory {

// Hands the heap's free pages back to the system. Memory the drawing threads free stays in
// their arenas otherwise, and the process keeps it. It takes about 0.4 ms, so it runs where
// the app goes idle (a window with nothing due soon, a script's wait), never on a tap's path.
void returnFreedMemory();

// What the app does when it goes idle after a frame: the rasters drawn since are packed, so
// that the cache keeps them small when it lets them go (a few milliseconds after a frame of
// new pictures, spread over a few threads), then returnFreedMemory().
void goneIdle(render::Renderer& renderer);

}  // namespace memory
