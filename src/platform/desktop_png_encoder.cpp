#include "platform/desktop_png_encoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace platform {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kFilterUp = 2;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// Type, data and the CRC over both; the data may already sit at the end of `out`.
void closeChunk(std::vector<std::uint8_t>& out, std::size_t typeAt) {
  const std::uint32_t crc = libdeflate_crc32(0, out.data() + typeAt, out.size() - typeAt);
  put32(out, crc);
}

void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
           std::size_t n) {
  put32(out, static_cast<std::uint32_t>(n));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + n);
  closeChunk(out, typeAt);
}

bool opaque(const engine::Bitmap& b) {
  return std::all_of(b.pixels.begin(), b.pixels.end(),
                     [](std::uint32_t p) { return (p >> 24) == 0xFF; });
}

// Straight channels from premultiplied ones, rounded to nearest.
std::uint8_t straight(std::uint32_t c, std::uint32_t a) {
  return a == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
}

// The filtered scanlines: each row starts with its filter type and holds its bytes minus
// those of the row above (the first row as it is, the row above counts as zero).
std::vector<std::uint8_t> scanlines(const engine::Bitmap& b, int channels) {
  const std::size_t rowBytes = static_cast<std::size_t>(b.width) * channels;
  std::vector<std::uint8_t> raw((rowBytes + 1) * b.height);
  std::vector<std::uint8_t> cur(rowBytes), prev(rowBytes, 0);
  for (int y = 0; y < b.height; ++y) {
    const std::uint32_t* src = b.pixels.data() + static_cast<std::size_t>(y) * b.width;
    std::uint8_t* d = cur.data();
    if (channels == 3) {
      for (int x = 0; x < b.width; ++x, d += 3) {
        const std::uint32_t p = src[x];
        d[0] = static_cast<std::uint8_t>(p >> 16);
        d[1] = static_cast<std::uint8_t>(p >> 8);
        d[2] = static_cast<std::uint8_t>(p);
      }
    } else {
      for (int x = 0; x < b.width; ++x, d += 4) {
        const std::uint32_t p = src[x], a = p >> 24;
        d[0] = straight((p >> 16) & 0xFF, a);
        d[1] = straight((p >> 8) & 0xFF, a);
        d[2] = straight(p & 0xFF, a);
        d[3] = static_cast<std::uint8_t>(a);
      }
    }
    std::uint8_t* row = raw.data() + static_cast<std::size_t>(y) * (rowBytes + 1);
    row[0] = kFilterUp;
    // A plain loop over bytes: the compiler vectorizes it.
    for (std::size_t i = 0; i < rowBytes; ++i)
      row[1 + i] = static_cast<std::uint8_t>(cur[i] - prev[i]);
    cur.swap(prev);
  }
  return raw;
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

std::vector<std::uint8_t> encodePng(const engine::Bitmap& picture) {
  if (picture.empty() ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
    return {};
  try {
    const int channels = opaque(picture) ? 3 : 4;
    const std::vector<std::uint8_t> raw = scanlines(picture, channels);
    // Level 1: a saved picture must not keep the user waiting; the file is a little larger.
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> z(libdeflate_alloc_compressor(1));
    if (!z) return {};

    std::vector<std::uint8_t> out;
    const std::size_t bound = libdeflate_zlib_compress_bound(z.get(), raw.size());
    out.reserve(8 + 25 + 12 + bound + 12);
    out.insert(out.end(), kSignature, kSignature + 8);

    std::uint8_t ihdr[13];
    auto be32 = [](std::uint8_t* p, std::uint32_t v) {
      p[0] = static_cast<std::uint8_t>(v >> 24), p[1] = static_cast<std::uint8_t>(v >> 16);
      p[2] = static_cast<std::uint8_t>(v >> 8), p[3] = static_cast<std::uint8_t>(v);
    };
    be32(ihdr, static_cast<std::uint32_t>(picture.width));
    be32(ihdr + 4, static_cast<std::uint32_t>(picture.height));
    ihdr[8] = 8;                          // bits per channel
    ihdr[9] = channels == 3 ? 2 : 6;      // RGB or RGBA
    ihdr[10] = ihdr[11] = ihdr[12] = 0;   // deflate, adaptive filters, no interlace
    chunk(out, "IHDR", ihdr, sizeof ihdr);

    // One IDAT, compressed straight into place behind its length and type.
    const std::size_t lengthAt = out.size();
    put32(out, 0);
    const std::size_t typeAt = out.size();
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    const std::size_t dataAt = out.size();
    out.resize(dataAt + bound);
    const std::size_t n =
        libdeflate_zlib_compress(z.get(), raw.data(), raw.size(), out.data() + dataAt, bound);
    if (n == 0 || n > 0x7FFFFFFFu) return {};
    out.resize(dataAt + n);
    be32(out.data() + lengthAt, static_cast<std::uint32_t>(n));
    closeChunk(out, typeAt);

    chunk(out, "IEND", nullptr, 0);
    return out;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace platform
