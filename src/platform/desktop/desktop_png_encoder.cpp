#include "platform/desktop/desktop_png_encoder.h"

#include "platform/desktop/desktop_png_text.h"

#include "engine/row_bands.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace platform {
namespace {

constexpr std::uint8_t kFilterUp = 2;
constexpr int kMaxBands = 4;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// Type, data and the CRC over both; the data may already sit at the end of `out`.
void closeChunk(std::vector<std::uint8_t>& out, std::size_t typeAt) {
  const std::uint32_t crc = static_cast<std::uint32_t>(
      crc32(crc32(0, nullptr, 0), out.data() + typeAt, static_cast<uInt>(out.size() - typeAt)));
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
  return a == 0 ? 0
                : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
}

// Rows of premultiplied pixels: rows [y0, ...) one after another from `first`, and the row
// above them on its own (null above the picture's first row).
struct RowView {
  const std::uint32_t* first = nullptr;
  int y0 = 0;
  int width = 0;
  const std::uint32_t* above = nullptr;
  const std::uint32_t* row(int y) const {
    return y < y0 ? above : first + static_cast<std::size_t>(y - y0) * width;
  }
};

// Filtered scanlines of rows [y0, y1): each row starts with its filter type and holds its
// bytes minus those of the row above (above the first row of the picture lies zero).
void scanlines(const RowView& b, int channels, int y0, int y1, std::uint8_t* out) {
  const std::size_t rowBytes = static_cast<std::size_t>(b.width) * channels;
  std::vector<std::uint8_t> cur(rowBytes), prev(rowBytes, 0);
  auto convert = [&](int y, std::uint8_t* d) {
    const std::uint32_t* src = b.row(y);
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
  };
  if (y0 > 0 && b.row(y0 - 1)) convert(y0 - 1, prev.data());
  for (int y = y0; y < y1; ++y) {
    convert(y, cur.data());
    std::uint8_t* row = out + static_cast<std::size_t>(y - y0) * (rowBytes + 1);
    row[0] = kFilterUp;
    // A plain loop over bytes: the compiler vectorizes it.
    for (std::size_t i = 0; i < rowBytes; ++i)
      row[1 + i] = static_cast<std::uint8_t>(cur[i] - prev[i]);
    cur.swap(prev);
  }
}

// One band of rows, filtered and deflated on its own. Every band but the last ends on a byte
// boundary without closing the stream (a sync flush), so the bands joined are one deflate
// stream, as a PNG needs.
struct Band {
  int y0 = 0, y1 = 0;
  bool last = false;
  std::vector<std::uint8_t> deflated;
  uLong adler = 1;
  std::size_t rawBytes = 0;
  bool ok = false;
};

// Filtered and deflated a few rows at a time, so that a band never holds its raw rows whole.
void compressBand(const RowView& b, int channels, Band& band) {
  const std::size_t rowBytes = static_cast<std::size_t>(b.width) * channels + 1;
  const int chunkRows = std::max(1, static_cast<int>((std::size_t{256} * 1024) / rowBytes));
  z_stream z{};
  // Level 1, raw deflate: a saved picture must not keep the user waiting.
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  std::vector<std::uint8_t> raw(rowBytes *
                                static_cast<std::size_t>(std::min(chunkRows, band.y1 - band.y0)));
  std::vector<std::uint8_t> out(std::size_t{64} * 1024);
  band.deflated.reserve(rowBytes * static_cast<std::size_t>(band.y1 - band.y0) / 8);
  band.adler = adler32(0, nullptr, 0);
  bool ok = true, ended = false;
  for (int y = band.y0; y < band.y1 && ok; y += chunkRows) {
    const int y2 = std::min(band.y1, y + chunkRows);
    const std::size_t n = rowBytes * static_cast<std::size_t>(y2 - y);
    scanlines(b, channels, y, y2, raw.data());
    band.adler = adler32(band.adler, raw.data(), static_cast<uInt>(n));
    band.rawBytes += n;
    const int flush = y2 < band.y1 ? Z_NO_FLUSH : (band.last ? Z_FINISH : Z_SYNC_FLUSH);
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(n);
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      const int r = deflate(&z, flush);
      if (r == Z_STREAM_ERROR) {
        ok = false;
        break;
      }
      band.deflated.insert(band.deflated.end(), out.data(),
                           out.data() + (out.size() - z.avail_out));
      if (r == Z_STREAM_END) {
        ended = true;
        break;
      }
    } while (z.avail_out == 0 || z.avail_in > 0);
  }
  band.ok = ok && z.avail_in == 0 && (!band.last || ended);
  deflateEnd(&z);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const engine::Bitmap& picture,
                                    std::span<const PictureText> texts) {
  if (picture.empty() ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
    return {};
  try {
    const int channels = opaque(picture) ? 3 : 4;
    // Bands of at least 128 rows; as many as make the picture quick.
    const std::vector<engine::RowBand> cut = engine::rowBands(picture.height, 128, kMaxBands);
    const int n = static_cast<int>(cut.size());
    std::vector<Band> bands(cut.size());
    for (int i = 0; i < n; ++i) {
      bands[i].y0 = cut[i].y0;
      bands[i].y1 = cut[i].y1;
      bands[i].last = i == n - 1;
    }
    engine::runBands(cut, [&](const engine::RowBand& b) {
      compressBand(RowView{picture.pixels.data(), 0, picture.width, nullptr}, channels,
                   bands[static_cast<std::size_t>(b.index)]);
    });
    uLong adler = bands[0].adler;
    std::size_t idat = 2 + 4;  // zlib header and check value
    for (int i = 0; i < n; ++i) {
      if (!bands[i].ok) return {};
      if (i > 0)
        adler = adler32_combine(adler, bands[i].adler, static_cast<z_off_t>(bands[i].rawBytes));
      idat += bands[i].deflated.size();
    }
    if (idat > 0x7FFFFFFFu) return {};

    // Signature, IHDR and the texts come from libpng; the image data is ours.
    std::vector<std::uint8_t> out =
        pngHead(picture.width, picture.height, channels == 3 ? 2 : 6, texts);
    if (out.empty()) return {};
    out.reserve(out.size() + 12 + idat + 12);

    // One IDAT: the zlib header (deflate, 32K window, fastest), the bands, the check value.
    put32(out, static_cast<std::uint32_t>(idat));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), {'I', 'D', 'A', 'T', 0x78, 0x01});
    for (const Band& band : bands)
      out.insert(out.end(), band.deflated.begin(), band.deflated.end());
    put32(out, static_cast<std::uint32_t>(adler));
    closeChunk(out, typeAt);

    chunk(out, "IEND", nullptr, 0);
    return out;
  } catch (const std::exception&) {
    // Out of memory, or no thread to be had.
    return {};
  }
}

PngBandWriter::PngBandWriter(int width, int height, bool alpha)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), channels_(alpha ? 4 : 3) {}

std::vector<std::uint8_t> PngBandWriter::head(std::span<const PictureText> texts) const {
  if (width_ <= 0 || height_ <= 0) return {};
  return pngHead(width_, height_, channels_ == 3 ? 2 : 6, texts);
}

PngBandWriter::Deflated PngBandWriter::deflate(const std::uint32_t* rows, int y0, int count,
                                               const std::uint32_t* above) const {
  Deflated d;
  d.y0 = y0;
  d.y1 = y0 + count;
  if (!rows || count <= 0 || y0 < 0 || d.y1 > height_ || (y0 > 0 && !above)) return d;
  try {
    Band band;
    band.y0 = d.y0;
    band.y1 = d.y1;
    band.last = d.y1 == height_;
    compressBand(RowView{rows, y0, width_, above}, channels_, band);
    d.bytes = std::move(band.deflated);
    d.adler = band.adler;
    d.rawBytes = band.rawBytes;
    d.ok = band.ok;
  } catch (const std::exception&) {
    d.ok = false;  // out of memory
  }
  return d;
}

bool PngBandWriter::addBand(const Deflated& band, std::vector<std::uint8_t>& out) {
  if (!band.ok || band.y0 != nextRow_ || band.y1 > height_ || band.y1 <= band.y0) return false;
  const bool first = band.y0 == 0, last = band.y1 == height_;
  const std::size_t n = band.bytes.size() + (first ? 2 : 0) + (last ? 4 : 0);
  if (n > 0x7FFFFFFFu) return false;
  adler_ =
      first ? band.adler : adler32_combine(adler_, band.adler, static_cast<z_off_t>(band.rawBytes));
  put32(out, static_cast<std::uint32_t>(n));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), {'I', 'D', 'A', 'T'});
  // The zlib header (deflate, 32K window, fastest) opens the stream, the check value ends it.
  if (first) out.insert(out.end(), {0x78, 0x01});
  out.insert(out.end(), band.bytes.begin(), band.bytes.end());
  if (last) put32(out, static_cast<std::uint32_t>(adler_));
  closeChunk(out, typeAt);
  nextRow_ = band.y1;
  return true;
}

bool PngBandWriter::end(std::vector<std::uint8_t>& out) const {
  if (nextRow_ != height_ || height_ == 0) return false;
  chunk(out, "IEND", nullptr, 0);
  return true;
}

bool writePngFile(const engine::Bitmap& picture, const std::string& path, std::string* error,
                  std::span<const PictureText> texts) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (picture.empty()) return fail("nothing to write (empty picture)");
  if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
    return fail("picture size does not match its pixels");
  const std::vector<std::uint8_t> png = encodePng(picture, texts);
  if (png.empty()) return fail("out of memory");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return fail(std::strerror(errno));
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
  const int writeErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (written && flushed && closed) return true;
  // No half-written picture left behind (but never remove a device or anything else).
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
  return fail(std::strerror(writeErrno ? writeErrno : EIO));
}

}  // namespace platform
