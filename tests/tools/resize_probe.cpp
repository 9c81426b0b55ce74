// resize_probe WINDOW WxH [WxH...]: resizes an X window to each size in turn (as a program asks
// its window manager, like `xdotool windowsize`) and reads what the screen shows inside it as
// fast as it can until it has settled. Each grab is held against the window's settled picture
// before the resize: a grab mostly equal to it where both overlap is the old layout, and a
// column or row of pure white along its edge is the strip the server paints before a frame.
// A grab of one colour is the window's background, which the server paints on a resize.
// One line per resize: "WxH stale=N white=N grabs=N first_good_ms=T frame_ms=T" (the first
// grab neither stale nor white, and the first that is also the app's frame, not one colour);
// exits 1 when any grab was stale or white or no frame came, 2 on bad arguments. With
// RESIZE_PROBE_SHOTS=DIR it also keeps the first grab of each new size, the app's first frame
// and the last grab, once the sharp frame replaced the first (WxH-first.png, WxH-frame.png,
// WxH-last.png), to be looked at.
//
// resize_probe --watch WINDOW MS: only reads the window for MS milliseconds while something else
// resizes it (a window manager's drag) and prints "grabs=N plain=N sizes=N plain_share=P": the
// grabs of one colour are the background the server shows before the app's frame of a new size.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Grab {
  int w = 0, h = 0;
  std::vector<unsigned> px;  // 0xRRGGBB
  unsigned at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

bool failed = false;  // an X request of the last grab failed
int noteError(Display*, XErrorEvent*) {
  failed = true;
  return 0;
}

bool grab(Display* d, Window win, Grab& g) {
  failed = false;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, win, &a) || a.map_state != IsViewable) return false;
  XImage* img = XGetImage(d, win, 0, 0, static_cast<unsigned>(a.width),
                          static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (!img || failed) return false;
  g.w = a.width;
  g.h = a.height;
  g.px.resize(static_cast<std::size_t>(g.w) * g.h);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x)
      g.px[static_cast<std::size_t>(y) * g.w + x] =
          img->bits_per_pixel == 32
              ? reinterpret_cast<const unsigned*>(img->data + y * img->bytes_per_line)[x] &
                    0xffffffu
              : static_cast<unsigned>(XGetPixel(img, x, y)) & 0xffffffu;
  XDestroyImage(img);
  return true;
}

// The share of the overlap's pixels equal in both.
double sameShare(const Grab& a, const Grab& b) {
  const int w = std::min(a.w, b.w), h = std::min(a.h, b.h);
  long same = 0, all = 0;
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; x += 2, ++all) same += a.at(x, y) == b.at(x, y);
  return all ? static_cast<double>(same) / static_cast<double>(all) : 0.0;
}

bool whiteColumn(const Grab& g, int x) {
  for (int y = 0; y < g.h; ++y)
    if (g.at(x, y) != 0xffffffu) return false;
  return true;
}
bool whiteRow(const Grab& g, int y) {
  for (int x = 0; x < g.w; ++x)
    if (g.at(x, y) != 0xffffffu) return false;
  return true;
}
bool oneColour(const Grab& g) {
  return std::all_of(g.px.begin(), g.px.end(), [&](unsigned p) { return p == g.px.front(); });
}
bool whiteEdge(const Grab& g) {
  return g.w > 0 && g.h > 0 && (whiteColumn(g, g.w - 1) || whiteRow(g, g.h - 1));
}

// Grabs until the picture has stayed the same for a while (or two seconds have passed).
Grab settle(Display* d, Window win) {
  Grab last, now;
  const auto end = Clock::now() + std::chrono::seconds(2);
  auto steadySince = Clock::now();
  while (Clock::now() < end) {
    if (grab(d, win, now) && (now.w != last.w || now.h != last.h || now.px != last.px)) {
      last = now;
      steadySince = Clock::now();
    }
    if (Clock::now() - steadySince > std::chrono::milliseconds(400)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return last;
}

void keep(const Grab& g, int w, int h, const char* what) {
  const char* dir = std::getenv("RESIZE_PROBE_SHOTS");
  if (!dir || g.px.empty()) return;
  std::vector<unsigned char> rgb;
  rgb.reserve(g.px.size() * 3);
  for (unsigned p : g.px)
    for (int shift : {16, 8, 0}) rgb.push_back(static_cast<unsigned char>((p >> shift) & 0xff));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(g.w);
  image.height = static_cast<png_uint_32>(g.h);
  image.format = PNG_FORMAT_RGB;
  const std::string file =
      std::string(dir) + "/" + std::to_string(w) + "x" + std::to_string(h) + "-" + what + ".png";
  png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr);
}

struct Outcome {
  int stale = 0, white = 0, grabs = 0;
  long firstGoodMs = -1, frameMs = -1;
};

long msSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

Outcome resizeOnce(Display* d, Window win, const Grab& before, int w, int h) {
  Outcome o;
  const auto start = Clock::now();
  XResizeWindow(d, win, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XFlush(d);
  Grab g;
  // The window manager takes its moment to pass the size on: grabs of the old size do not count.
  // Reading goes on for a while after the app's frame (a later old one would count too), and
  // for up to three seconds without one, as on a busy machine.
  while (Clock::now() - start < std::chrono::seconds(3) &&
         (o.frameMs < 0 || msSince(start) < o.frameMs + 300)) {
    if (!grab(d, win, g) || g.w != w || g.h != h) continue;
    if (++o.grabs == 1) keep(g, w, h, "first");
    const bool stale = sameShare(g, before) > 0.9;
    const bool white = whiteEdge(g);
    o.stale += stale;
    o.white += white;
    if (!stale && !white && o.firstGoodMs < 0) o.firstGoodMs = msSince(start);
    if (!stale && !white && o.frameMs < 0 && !oneColour(g)) {
      o.frameMs = msSince(start);
      keep(g, w, h, "frame");
    }
  }
  if (o.frameMs >= 0) keep(g, w, h, "last");
  return o;
}

// Reads the window as fast as it can for `ms` milliseconds.
int watch(Display* d, Window win, long ms) {
  const auto start = Clock::now();
  int grabs = 0, plain = 0, sizes = 0, lastW = 0, lastH = 0;
  Grab g;
  while (msSince(start) < ms) {
    if (!grab(d, win, g)) continue;
    ++grabs;
    plain += oneColour(g);
    if (g.w != lastW || g.h != lastH) ++sizes;
    lastW = g.w;
    lastH = g.h;
  }
  std::printf("grabs=%d plain=%d sizes=%d plain_share=%.3f\n", grabs, plain, sizes,
              grabs ? static_cast<double>(plain) / grabs : 0.0);
  return grabs > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: resize_probe WINDOW WxH [WxH...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "resize_probe: no display\n");
    return 2;
  }
  XSetErrorHandler(noteError);
  if (std::string(argv[1]) == "--watch" && argc == 4)
    return watch(d, std::strtoul(argv[2], nullptr, 0), std::strtol(argv[3], nullptr, 10));
  const Window win = std::strtoul(argv[1], nullptr, 0);
  // Every size wanted fits the screen from its top left corner, where a grab can read it all.
  XMoveWindow(d, win, 10, 40);
  bool bad = false;
  for (int i = 2; i < argc; ++i) {
    int w = 0, h = 0;
    if (std::sscanf(argv[i], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
      std::fprintf(stderr, "resize_probe: not a size: %s\n", argv[i]);
      return 2;
    }
    const Grab before = settle(d, win);
    const Outcome o = resizeOnce(d, win, before, w, h);
    std::printf("%dx%d stale=%d white=%d grabs=%d first_good_ms=%ld frame_ms=%ld\n", w, h, o.stale,
                o.white, o.grabs, o.firstGoodMs, o.frameMs);
    std::fflush(stdout);
    bad = bad || o.stale > 0 || o.white > 0 || o.frameMs < 0;
  }
  XCloseDisplay(d);
  return bad ? 1 : 0;
}
