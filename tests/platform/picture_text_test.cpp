// The text a saved picture carries: written ahead of the image data through libpng, the
// pixels unchanged, and read back without decoding them from anything a disk can hold.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/desktop_png_encoder.h"
#include "platform/desktop/desktop_png_text.h"

namespace fs = std::filesystem;

namespace {

engine::Bitmap picture(int w, int h) {
  engine::Bitmap b;
  b.width = w;
  b.height = h;
  b.pixels.resize(static_cast<std::size_t>(w) * h);
  for (int i = 0; i < w * h; ++i)
    b.pixels[static_cast<std::size_t>(i)] = 0xFF000000u | (i * 2654435761u >> 8);
  return b;
}

struct Scratch {
  fs::path dir =
      fs::temp_directory_path() / ("dollmaker-picture-text-" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(dir); }
  ~Scratch() { fs::remove_all(dir); }
  fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return dir / name;
  }
};

// Chunk types in file order.
std::vector<std::string> chunks(const std::vector<std::uint8_t>& png) {
  std::vector<std::string> types;
  // Starts past the 8-byte signature and stops when fewer than 8 bytes, a length and a type, are
  // left.
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t n = png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
    // The length counts data alone; length, type and CRC take 12 bytes more. IHDR holds 13 bytes,
    // so the next chunk begins at 8 + 12 + 13 = 33.
    at += 12 + n;
  }
  return types;
}

std::vector<std::uint8_t> rgba(const std::vector<std::uint8_t>& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // An empty result stands for a failed decode, here and after finish_read.
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> out(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) out.clear();
  png_image_free(&image);
  return out;
}

const std::string kKey = "dollmaker-doll";

void appendTo(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// A 1x1 picture whose text `key` is stored compressed, as other programs may write it.
std::vector<std::uint8_t> withCompressedText(const std::string& key, const std::string& text) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, appendTo, nullptr);
  png_set_IHDR(png, info, 1, 1, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_text t{};
  t.compression = PNG_ITXT_COMPRESSION_zTXt;
  t.key = const_cast<char*>(key.c_str());
  t.text = const_cast<char*>(text.c_str());
  t.itxt_length = text.size();
  png_set_text(png, info, &t, 1);
  png_write_info(png, info);
  std::uint8_t row[4] = {255, 255, 255, 255};
  png_write_row(png, row);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PictureText, TheTextStandsAheadOfTheImageDataAndThePixelsStayTheSame) {
  const engine::Bitmap b = picture(300, 260);  // three bands of rows
  const std::string text = R"({"format":"dollmaker-doll","note":"ünïcödé"})";
  const std::vector<platform::PictureText> texts{{kKey, text}};
  const auto plain = platform::encodePng(b);
  const auto withText = platform::encodePng(b, texts);
  EXPECT_EQ(chunks(plain), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(chunks(withText), (std::vector<std::string>{"IHDR", "iTXt", "IDAT", "IEND"}));
  ASSERT_FALSE(rgba(plain).empty());
  EXPECT_EQ(rgba(withText), rgba(plain));

  Scratch s;
  platform::DesktopPictureTextReader reader;
  const auto read = reader.read(s.write("p.png", withText).string(), kKey);
  ASSERT_TRUE(read.text) << read.error;
  EXPECT_EQ(*read.text, text);
  const auto fromMemory = platform::pngTextFromBytes(withText, kKey);
  ASSERT_TRUE(fromMemory.text) << fromMemory.error;
  EXPECT_EQ(*fromMemory.text, text);
  // A text libpng cannot keep whole is refused, not cut.
  EXPECT_TRUE(
      platform::encodePng(b, std::vector<platform::PictureText>{{kKey, std::string("a\0b", 3)}})
          .empty());
}

TEST(PictureText, AnythingButAWholePictureWithOneTextIsRefusedWithItsReason) {
  Scratch s;
  const engine::Bitmap b = picture(40, 30);
  const auto good = platform::encodePng(b, std::vector<platform::PictureText>{{kKey, "{}"}});
  auto damaged = good;
  damaged[8 + 25 + 8 + 20] ^= 0x01;  // a byte of the iTXt chunk's text
  auto cut = good;
  cut.resize(good.size() / 2);
  std::vector<std::uint8_t> other =
      platform::encodePng(b, std::vector<platform::PictureText>{{"Comment", "hi"}});
  const auto twice =
      platform::encodePng(b, std::vector<platform::PictureText>{{kKey, "{}"}, {kKey, "{}"}});
  const auto big =
      platform::encodePng(b, std::vector<platform::PictureText>{{kKey, std::string(70'000, ' ')}});
  const auto justFits =
      platform::encodePng(b, std::vector<platform::PictureText>{{kKey, std::string(60'000, ' ')}});
  // Small on the disk, past the limit once inflated: named as the record it is.
  const auto inflates = withCompressedText(kKey, "{" + std::string(100'000, ' ') + "}");
  const auto otherInflates = withCompressedText("Comment", std::string(100'000, ' '));
  ASSERT_LT(inflates.size(), 2000u);

  ASSERT_EQ(::mkfifo((s.dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(s.dir / "folder");
  {
    // Over 50 MB, though only its first bytes are on the disk.
    s.write("huge.png", good);
    fs::resize_file(s.dir / "huge.png", (50u << 20) + 1);
  }
  struct Case {
    std::string file, reason;
  } cases[] = {
      {s.write("text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}).string(),
       "it is not a PNG picture"},
      {s.write("empty.png", {}).string(), "it is not a PNG picture"},
      {s.write("other.png", other).string(),
       "the picture holds no doll (no dollmaker-doll text in it)"},
      {s.write("cut.png", cut).string(), "the picture is cut short"},
      {s.write("damaged.png", damaged).string(), "the picture is damaged (iTXt: CRC error)"},
      {s.write("twice.png", twice).string(), "the picture holds 2 doll records, not one"},
      {s.write("big.png", big).string(), "a chunk is over 64 KB"},
      {s.write("inflates.png", inflates).string(), "the doll record inflates past 64 KB"},
      {s.write("other-inflates.png", otherInflates).string(), "the picture holds no doll"},
      {(s.dir / "huge.png").string(), "the file is over 50 MB"},
      {(s.dir / "folder").string(), "it is a folder, not a picture"},
      {(s.dir / "fifo").string(), "it is a FIFO, not a picture"},
      {"/dev/null", "it is not a regular file"},
      {(s.dir / "missing.png").string(), "No such file or directory"},
      {(s.dir / "good.png").string() + std::string("\0x", 2), "the file name holds a NUL byte"},
      {"", "no file named"},
  };
  s.write("good.png", good);
  platform::DesktopPictureTextReader reader;
  for (const auto& c : cases) {
    const auto r = reader.read(c.file, kKey);
    EXPECT_FALSE(r.text) << c.file;
    EXPECT_EQ(r.error.substr(0, c.reason.size()), c.reason) << c.file << ": " << r.error;
  }
  EXPECT_TRUE(reader.read(s.write("fits.png", justFits).string(), kKey).text);
  EXPECT_TRUE(reader.read((s.dir / "good.png").string(), kKey).text);
}

}  // namespace
