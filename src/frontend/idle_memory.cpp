#include "frontend/idle_memory.h"

#include <malloc.h>

namespace frontend {

void returnFreedMemory() { malloc_trim(0); }

}  // namespace frontend
