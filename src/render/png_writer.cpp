/*
 * Saves a bitmap as an 8-bit RGBA PNG through libpng. The outer function checks the bitmap, opens
 * the file and owns the row buffer and the error text, while the inner one makes the libpng calls
 * row by row. An error inside libpng leaves its text in the shared state and jumps back to the
 * inner function, which frees libpng's structures. The picture counts as saved only once encoding,
 * flushing and closing have all succeeded.
 */
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "render/color_transform_apply.h"
#include "render/renderer.h"

namespace render {
namespace {

struct WriteState {
  std::string message;
};

void onError(png_structp png, png_const_charp msg) {
  static_cast<WriteState*>(png_get_error_ptr(png))->message = msg ? msg : "libpng error";
  // libpng requires that an error handler does not return. The jump lands at the setjmp in encode
  // and runs no destructors on the way, so the message is stored first, in an object writePng
  // owns.
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Everything that setjmp may come back to lives outside this frame's locals.
bool encode(FILE* f, const engine::Bitmap& bitmap, std::vector<png_byte>& row, WriteState& state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
  if (!png) {
    state.message = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // Both pointers are set before setjmp and left alone until the final destroy, so they still hold
  // after a jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    if (state.message.empty()) state.message = "out of memory";
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  // Speed over size: a saved picture must not keep the user waiting. One cheap filter and
  // zlib's fastest level cost a fraction of the default's time for a modestly larger file.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width),
               static_cast<png_uint_32>(bitmap.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  for (int y = 0; y < bitmap.height; ++y) {
    const std::uint32_t* src = bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.width;
    png_byte* d = row.data();
    for (int x = 0; x < bitmap.width; ++x, d += 4) {
      // PNG stores colour not multiplied by alpha, so that is undone first. A result of 0x80FF0000
      // goes out as FF 00 00 80.
      const std::uint32_t p = unpremultiply(src[x]);
      d[0] = static_cast<png_byte>(p >> 16);
      d[1] = static_cast<png_byte>(p >> 8);
      d[2] = static_cast<png_byte>(p);
      d[3] = static_cast<png_byte>(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePng(const engine::Bitmap& bitmap, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (bitmap.empty()) return fail("nothing to write (empty picture)");
  if (bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height)
    return fail("picture size does not match its pixels");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return fail(std::strerror(errno));
  std::vector<png_byte> row(static_cast<std::size_t>(bitmap.width) * 4);
  WriteState state;
  const bool ok = encode(f, bitmap, row, state);
  const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
  // Read before fclose, which may overwrite errno.
  const int flushErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (ok && flushed && closed) return true;
  // No half-written picture left behind (but never remove a device or anything else).
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
  return fail(!ok ? state.message : std::strerror(flushErrno ? flushErrno : EIO));
}

}  // namespace render
