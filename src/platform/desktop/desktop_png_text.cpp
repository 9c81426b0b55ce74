#include "platform/desktop/desktop_png_text.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <functional>

namespace platform {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The end chunk: no data, its type, the CRC of its type.
constexpr std::array<std::uint8_t, 12> kEnd{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

struct PngState {
  std::string message;
  std::string warning;  // the first: libpng drops a text that inflates too far with one
};

void onError(png_structp png, png_const_charp msg) {
  static_cast<PngState*>(png_get_error_ptr(png))->message = msg ? msg : "libpng error";
  png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp msg) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  if (state && state->warning.empty() && msg) state->warning = msg;
}

// ---- writing

void appendBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

void noFlush(png_structp) {}

// Everything setjmp may come back to lives outside this frame's locals.
bool writeHead(int width, int height, int colorType, std::vector<png_text>& entries,
               std::vector<std::uint8_t>& out, PngState& state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!entries.empty()) png_set_text(png, info, entries.data(), static_cast<int>(entries.size()));
  png_write_info(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// ---- reading

// Where the bytes come from: `read` fills exactly n bytes or says it could not.
struct Source {
  std::function<bool(std::uint8_t*, std::size_t)> read;
};

void readBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  if (!src->read(data, n)) png_error(png, "the picture is cut short");
}

struct TextState : PngState {
  std::string keyword;
  int found = 0;
  std::string text;
};

bool readTexts(Source& src, TextState& state) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
  if (!png) {
    state.message = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    if (state.message.empty()) state.message = "out of memory";
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &src, readBytes);
  // Any chunk ahead of the pixels (compressed text once inflated too) stays small.
  png_set_chunk_malloc_max(png, kMaxPictureChunkBytes);
  // A damaged chunk is a damaged file: never a record read from bytes that changed.
  png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  // Up to the first image data: the pixels are never read.
  png_read_info(png, info);
  png_textp texts = nullptr;
  int n = png_get_text(png, info, &texts, nullptr);
  for (int i = 0; i < n; ++i) {
    if (!texts[i].key || state.keyword != texts[i].key) continue;
    ++state.found;
    const std::size_t len = texts[i].compression > 0 ? texts[i].itxt_length : texts[i].text_length;
    state.text.assign(texts[i].text ? texts[i].text : "", texts[i].text ? len : 0);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::string readFailure(const std::string& message) {
  if (message.find("too large") != std::string::npos ||
      message.find("too long") != std::string::npos)
    return "a chunk is over " + std::to_string(kMaxPictureChunkBytes / 1024) + " KB (" + message +
           ")";
  if (message == "the picture is cut short") return message;
  if (message == "out of memory") return message;
  return "the picture is damaged (" + message + ")";
}

// Bytes at an offset, without moving the reading position.
using ReadAt = std::function<bool(std::size_t offset, std::uint8_t* d, std::size_t n)>;

constexpr int kMaxChunksAhead = 1000;

std::uint32_t be32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The chunks ahead of the image data, by their headers alone: none may be larger than a
// record ever is, so libpng never holds more than that in memory for them.
std::string chunksAheadFault(std::size_t size, const ReadAt& readAt) {
  std::size_t at = kSignature.size();
  for (int n = 0; n < kMaxChunksAhead; ++n) {
    std::uint8_t h[8];
    if (at + 8 > size || !readAt(at, h, 8)) return "the picture is cut short";
    const std::uint32_t length = be32(h);
    const std::string type(reinterpret_cast<const char*>(h + 4), 4);
    if (type == "IDAT") return {};
    if (length > kMaxPictureChunkBytes)
      return "a chunk is over " + std::to_string(kMaxPictureChunkBytes / 1024) + " KB (" + type +
             ", " + std::to_string(length) + " bytes)";
    at += 12 + std::size_t{length};
  }
  return "the picture has more than " + std::to_string(kMaxChunksAhead) +
         " chunks ahead of its image";
}

// Whether a compressed text chunk ahead of the image data carries `keyword`: libpng drops one
// that inflates past the chunk limit with a warning alone, and the record is then named as
// too large rather than missing.
bool compressedTextAhead(std::size_t size, const ReadAt& readAt, std::string_view keyword) {
  std::size_t at = kSignature.size();
  for (int n = 0; n < kMaxChunksAhead && at + 8 <= size; ++n) {
    std::uint8_t h[8];
    if (!readAt(at, h, 8)) return false;
    const std::uint32_t length = be32(h);
    const std::string type(reinterpret_cast<const char*>(h + 4), 4);
    if (type == "IDAT") return false;
    if ((type == "iTXt" || type == "zTXt") && length > keyword.size()) {
      std::string head(keyword.size() + 1, '\0');
      if (readAt(at + 8, reinterpret_cast<std::uint8_t*>(head.data()), head.size()) &&
          std::string_view(head).substr(0, keyword.size()) == keyword && head.back() == '\0')
        return true;
    }
    at += 12 + std::size_t{length};
  }
  return false;
}

// The checks every source passes: size, signature, a whole file, small chunks, then the texts.
PictureTextRead readFrom(std::size_t size, Source& src, const ReadAt& readAt,
                         std::string_view keyword) {
  PictureTextRead r;
  if (size > kMaxPictureFileBytes) {
    r.error = "the file is over " + std::to_string(kMaxPictureFileBytes >> 20) + " MB";
    return r;
  }
  std::array<std::uint8_t, 8> head{};
  if (size < head.size() || !src.read(head.data(), head.size()) || head != kSignature) {
    r.error = "it is not a PNG picture";
    return r;
  }
  std::array<std::uint8_t, 12> tail{};
  if (size < head.size() + tail.size() || !readAt(size - tail.size(), tail.data(), tail.size()) ||
      tail != kEnd) {
    r.error = "the picture is cut short (it does not end with its end chunk)";
    return r;
  }
  if (std::string fault = chunksAheadFault(size, readAt); !fault.empty()) {
    r.error = fault;
    return r;
  }
  TextState state;
  state.keyword = std::string(keyword);
  // libpng reads the signature itself: hand it the bytes again.
  std::size_t replay = 0;
  Source withHead{[&](std::uint8_t* d, std::size_t n) {
    while (n > 0 && replay < head.size()) {
      *d++ = head[replay++];
      --n;
    }
    return n == 0 || src.read(d, n);
  }};
  if (!readTexts(withHead, state)) {
    r.error = readFailure(state.message);
    return r;
  }
  if (state.found == 0 && state.warning.ends_with("truncated") &&
      compressedTextAhead(size, readAt, keyword)) {
    r.error =
        "the doll record inflates past " + std::to_string(kMaxPictureChunkBytes / 1024) + " KB";
    return r;
  }
  if (state.found == 0) {
    r.fault = PictureTextRead::Fault::NoText;
    r.error = "the picture holds no doll (no " + std::string(keyword) + " text in it)";
    return r;
  }
  if (state.found > 1) {
    r.error = "the picture holds " + std::to_string(state.found) + " doll records, not one";
    return r;
  }
  r.text = std::move(state.text);
  return r;
}

std::string errnoText(int e) { return std::strerror(e ? e : EIO); }

}  // namespace

std::vector<std::uint8_t> pngHead(int width, int height, int colorType,
                                  std::span<const PictureText> texts) {
  std::vector<png_text> entries;
  for (const PictureText& t : texts) {
    // libpng keeps C strings: a NUL would cut the text short unseen.
    if (t.keyword.find('\0') != std::string::npos || t.text.find('\0') != std::string::npos)
      return {};
    png_text e{};
    e.compression = PNG_ITXT_COMPRESSION_NONE;
    e.key = const_cast<char*>(t.keyword.c_str());
    e.text = const_cast<char*>(t.text.c_str());
    e.itxt_length = t.text.size();
    entries.push_back(e);
  }
  std::vector<std::uint8_t> out;
  PngState state;
  if (!writeHead(width, height, colorType, entries, out, state)) return {};
  return out;
}

PictureTextRead pngTextFromBytes(std::span<const std::uint8_t> bytes, std::string_view keyword) {
  std::size_t at = 0;
  Source src{[&](std::uint8_t* d, std::size_t n) {
    if (n > bytes.size() - at) return false;
    std::memcpy(d, bytes.data() + at, n);
    at += n;
    return true;
  }};
  auto readAt = [&](std::size_t offset, std::uint8_t* d, std::size_t n) {
    if (offset > bytes.size() || n > bytes.size() - offset) return false;
    std::memcpy(d, bytes.data() + offset, n);
    return true;
  };
  return readFrom(bytes.size(), src, readAt, keyword);
}

PictureTextRead DesktopPictureTextReader::read(const std::string& file, std::string_view keyword) {
  PictureTextRead r;
  if (file.find('\0') != std::string::npos) {
    r.error = "the file name holds a NUL byte";
    return r;
  }
  if (file.empty()) {
    r.error = "no file named";
    return r;
  }
  // Non-blocking, so a FIFO with no writer answers at once; fstat then refuses it.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int e = errno;
    r.error = errnoText(e);
    r.fault = e == ENOENT || e == ENOTDIR ? PictureTextRead::Fault::Missing
                                          : PictureTextRead::Fault::Unreadable;
    return r;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.error = errnoText(errno);
    return r;
  }
  if (S_ISDIR(st.st_mode)) {
    r.error = "it is a folder, not a picture";
    return r;
  }
  if (S_ISFIFO(st.st_mode)) {
    r.error = "it is a FIFO, not a picture";
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.error = "it is not a regular file";
    return r;
  }
  const auto size = static_cast<std::size_t>(std::max<off_t>(0, st.st_size));
  std::size_t consumed = 0;
  Source src{[&](std::uint8_t* d, std::size_t n) {
    // Never past the size seen: a file that grows meanwhile is read as it was.
    if (n > size - consumed) return false;
    while (n > 0) {
      const ssize_t got = ::read(fd, d, n);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      d += got;
      n -= static_cast<std::size_t>(got);
      consumed += static_cast<std::size_t>(got);
    }
    return true;
  }};
  auto readAt = [&](std::size_t offset, std::uint8_t* d, std::size_t n) {
    if (offset > size || n > size - offset) return false;
    return ::pread(fd, d, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
  };
  return readFrom(size, src, readAt, keyword);
}

}  // namespace platform
