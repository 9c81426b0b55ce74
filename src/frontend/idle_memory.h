#pragma once

namespace frontend {

// Hands the heap's free pages back to the system. Memory the drawing threads free stays in
// their arenas otherwise, and the process keeps it. It takes about 0.4 ms, so it runs where
// the app goes idle (a window with nothing due soon, a script's wait), never on a tap's path.
void returnFreedMemory();

}  // namespace frontend
