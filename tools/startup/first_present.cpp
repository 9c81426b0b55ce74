// Preloaded into a program (LD_PRELOAD) to time its start: at the first frame it presents
// through SDL it writes CLOCK_MONOTONIC in nanoseconds to the file named by FIRST_PRESENT_FILE,
// then ends the process. Used by measure_startup.py on the app and on trivial-window alike.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

[[noreturn]] void recordAndExit() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  if (const char* path = std::getenv("FIRST_PRESENT_FILE")) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%lld\n",
                                static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      if (write(fd, line, static_cast<std::size_t>(n)) != n) std::perror("first_present");
      close(fd);
    }
  }
  _exit(0);  // no teardown: the measurement ends at the present
}

template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static auto real = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  const int r = real(window);
  recordAndExit();
  return r;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int n) {
  static auto real =
      next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  const int r = real(window, rects, n);
  recordAndExit();
  return r;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static auto real = next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  real(renderer);
  recordAndExit();
}
}
