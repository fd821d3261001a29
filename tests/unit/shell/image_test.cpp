/*
 * These tests cover the three ways to an Image: decoding encoded bytes, wrapping raw RGBA bytes
 * and reading a file. Small pictures are generated in memory and encoded with GdkPixbuf's savers,
 * and some then have their header bytes patched so that the claimed size differs from the real
 * one. The calls under test return a variant of Image or ImageError, which error_of turns into
 * text, so that refusals are compared by message. The file tests run on a fixture that owns a
 * temporary directory.
 */
#include "shell/image.h"

#include <gtest/gtest.h>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib/gstdio.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

using shell::Image;
using shell::ImageError;

// Success gives the placeholder "(no error)", so one string comparison can check either outcome.
std::string error_of(const shell::ImageResult& r) {
  const auto* e = std::get_if<ImageError>(&r);
  return e ? e->text : "(no error)";
}

// A width x height picture whose every pixel differs: r = x, g = y, b = x + y, a by row.
std::vector<uint8_t> pattern(int width, int height) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The pictures used here are at most 19 wide and 16 high, so no channel wraps past 255: red
      // reaches 18 * 9 = 162, green 15 * 13 = 195, and alpha stays at 240 or more.
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 9), static_cast<uint8_t>(y * 13),
                               static_cast<uint8_t>(x + y), static_cast<uint8_t>(255 - y)});
    }
  }
  return rgba;
}

// The picture encoded by GdkPixbuf's own savers ("png", "jpeg", "ico").
std::vector<uint8_t> encoded(const std::vector<uint8_t>& rgba, int width, int height, const char* type,
                             bool alpha = true) {
  // The pixbuf borrows the bytes of rgba without copying them and has no destroy callback, so rgba
  // must outlive it. Rows are packed, hence a stride of width * 4.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, width, height, width * 4,
                                               nullptr, nullptr);
  if (!alpha) {
    GdkPixbuf* opaque = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    // Both check colours are white, so this blends the picture onto plain white and drops the
    // alpha channel. The colours no longer equal the pattern, which is why callers passing false
    // do not compare pixels.
    gdk_pixbuf_composite_color(pixbuf, opaque, 0, 0, width, height, 0, 0, 1, 1, GDK_INTERP_NEAREST, 255, 0, 0, 1,
                               0xffffff, 0xffffff);
    g_object_unref(pixbuf);
    // After the swap a single unref below releases whichever pixbuf was saved.
    pixbuf = opaque;
  }
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
  // function that returns one.
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, &error, nullptr))
      << (error ? error->message : "");
  g_object_unref(pixbuf);
  // The bytes are copied out first because the buffer belongs to GLib and must go back through
  // g_free.
  std::vector<uint8_t> out(buffer, buffer + size);
  g_free(buffer);
  return out;
}

// The checksum PNG puts at the end of each chunk, computed bit by bit with the reflected
// polynomial.
uint32_t crc32(const uint8_t* data, std::size_t n) {
  uint32_t crc = 0xffffffffu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores integers with the highest byte first: 4097 becomes 00 00 10 01.
void put_be32(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v >> 24);
  at[1] = static_cast<uint8_t>(v >> 16);
  at[2] = static_cast<uint8_t>(v >> 8);
  at[3] = static_cast<uint8_t>(v);
}

// A real PNG whose header claims another size (with a correct checksum).
std::vector<uint8_t> png_claiming(uint32_t width, uint32_t height) {
  auto png = encoded(pattern(4, 4), 4, 4, "png");
  // Signature (8), IHDR length (4), "IHDR" (4), width, height, 5 more bytes, CRC.
  put_be32(&png[16], width);
  put_be32(&png[20], height);
  // The checksum covers the chunk type and its 13 data bytes, 4 + 13 = 17 from offset 12, but not
  // the length. With a stale one the header could be refused as corrupt before its size was
  // considered.
  put_be32(&png[29], crc32(&png[12], 17));
  return png;
}

// A real JPEG whose frame header claims another size.
std::vector<uint8_t> jpeg_claiming(uint16_t width, uint16_t height) {
  auto jpeg = encoded(pattern(8, 8), 8, 8, "jpeg", false);
  // The scan starts after the two-byte start marker, and the bound keeps the last patched byte, i
  // + 8, inside the data.
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
    // 0xc0 marks a baseline frame and 0xc2 a progressive one.
    if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) {
      // The marker takes two bytes, the segment length two and the sample precision one, so the
      // size begins at i + 5, with height before width.
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

TEST(DecodeImage, PngKeepsEveryPixel) {
  const auto rgba = pattern(19, 7);
  auto decoded = shell::decode_image(encoded(rgba, 19, 7, "png"));
  ASSERT_TRUE(std::holds_alternative<Image>(decoded)) << error_of(decoded);
  const auto& image = std::get<Image>(decoded);
  EXPECT_EQ(image.width, 19u);
  EXPECT_EQ(image.height, 7u);
  // Exact equality is fair because PNG is lossless and the picture was saved with its alpha.
  EXPECT_EQ(image.rgba, rgba);
}

TEST(DecodeImage, OpaqueImagesGetFullAlpha) {
  // Five RGB pixels take 15 bytes, not a multiple of four, so GdkPixbuf rows can end in padding
  // that must not show up in the 60 output bytes.
  auto decoded = shell::decode_image(encoded(pattern(5, 3), 5, 3, "png", false));
  ASSERT_TRUE(std::holds_alternative<Image>(decoded)) << error_of(decoded);
  const auto& rgba = std::get<Image>(decoded).rgba;
  ASSERT_EQ(rgba.size(), 5u * 3u * 4u);
  for (std::size_t i = 3; i < rgba.size(); i += 4) EXPECT_EQ(rgba[i], 255) << i;
}

TEST(DecodeImage, JpegAndIco) {
  for (const char* type : {"jpeg", "ico"}) {
    // JPEG has no alpha channel, so its source is made opaque first. It is also lossy, so only
    // sizes are compared below.
    auto decoded = shell::decode_image(encoded(pattern(16, 16), 16, 16, type, std::string(type) != "jpeg"));
    ASSERT_TRUE(std::holds_alternative<Image>(decoded)) << type << ": " << error_of(decoded);
    EXPECT_EQ(std::get<Image>(decoded).width, 16u) << type;
    EXPECT_EQ(std::get<Image>(decoded).height, 16u) << type;
    EXPECT_EQ(std::get<Image>(decoded).rgba.size(), 16u * 16u * 4u) << type;
  }
}

TEST(DecodeImage, BadDataIsAnError) {
  const auto png = encoded(pattern(8, 8), 8, 8, "png");
  const auto jpeg = encoded(pattern(8, 8), 8, 8, "jpeg", false);
  std::vector<uint8_t> png_damaged = png;
  // The header chunk ends at byte 33 and the closing chunk is the last 12 bytes. Both stay intact,
  // so the file still looks like a PNG of a valid size and must fail on what lies between.
  for (std::size_t i = 40; i < png_damaged.size() - 12; ++i) png_damaged[i] ^= 0x5a;
  const std::string not_an_image = "the bytes are not a PNG, JPEG or ICO image";
  const std::string too_large = "the image is larger than 4096 x 4096 pixels";
  const std::string damaged = "the image data is damaged: ";
  // The limit is on the pixel count, 4096 * 4096 = 16777216, not on each side, so 1 x 16777217 is
  // over by one pixel. A bare PNG signature is enough to be recognised as PNG and then counts as
  // damaged, whereas GIF and SVG are refused by format.
  const struct {
    const char* name;
    std::vector<uint8_t> data;
    std::string prefix;
  } cases[] = {
      {"empty", {}, not_an_image},
      {"text", {'h', 'e', 'l', 'l', 'o'}, not_an_image},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, not_an_image},
      {"svg", {'<', 's', 'v', 'g', '>'}, not_an_image},
      {"png signature only", {png.begin(), png.begin() + 8}, damaged},
      {"png cut short", {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)}, damaged},
      {"png damaged", png_damaged, damaged},
      {"jpeg cut short", {jpeg.begin(), jpeg.begin() + 30}, damaged},
      {"ico header only", {0, 0, 1, 0, 1, 0}, damaged},
      {"png 4097 x 4096", png_claiming(4097, 4096), too_large},
      {"png 4096 x 4097", png_claiming(4096, 4097), too_large},
      {"png 1 x 16777217", png_claiming(1, 16777217), too_large},
      {"png 2^31 x 2^31", png_claiming(0x7fffffff, 0x7fffffff), too_large},
      {"png 0 x 5", png_claiming(0, 5), damaged},
      {"jpeg 60000 x 60000", jpeg_claiming(60000, 60000), too_large},
      {"jpeg 4097 x 4096", jpeg_claiming(4097, 4096), too_large},
  };
  for (const auto& c : cases) {
    const std::string text = error_of(shell::decode_image(c.data));
    EXPECT_NE(text, "(no error)") << c.name;
    // Only the beginning is compared, since the damage message goes on with further detail.
    EXPECT_TRUE(text.starts_with(c.prefix)) << c.name << ": " << text;
  }
}

TEST(ImageFromRgba, SizeAndByteCount) {
  auto made = shell::image_from_rgba(pattern(3, 2), 3, 2);
  ASSERT_TRUE(std::holds_alternative<Image>(made)) << error_of(made);
  EXPECT_EQ(std::get<Image>(made).rgba, pattern(3, 2));
  // The largest allowed, in a long shape.
  EXPECT_EQ(error_of(shell::image_from_rgba(std::vector<uint8_t>(shell::kMaxImagePixels * 4), shell::kMaxImagePixels,
                                            1)),
            "(no error)");

  // 3 x 2 pixels need 3 * 2 * 4 = 24 bytes, and one byte fewer or more is refused. The oversized
  // cases pass no bytes at all yet must report the size, so the dimensions have to be judged
  // before the byte count.
  const struct {
    uint64_t width, height;
    std::size_t bytes;
    const char* want;
  } cases[] = {
      {0, 1, 0, "width and height must be at least 1"},
      {1, 0, 0, "width and height must be at least 1"},
      {3, 2, 23, "rgba holds 23 bytes; 3 x 2 pixels need 24"},
      {3, 2, 25, "rgba holds 25 bytes; 3 x 2 pixels need 24"},
      {4097, 4096, 0, "the image is larger than 4096 x 4096 pixels"},
      {shell::kMaxImagePixels + 1, 1, 0, "the image is larger than 4096 x 4096 pixels"},
      // width * height wraps round 2^64 to 0.
      {uint64_t{1} << 32, uint64_t{1} << 32, 0, "the image is larger than 4096 x 4096 pixels"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(shell::image_from_rgba(std::vector<uint8_t>(c.bytes), c.width, c.height)), c.want)
        << c.width << " x " << c.height;
  }
}

// Gives each test a fresh directory. Whatever a test creates there must be listed in written_,
// because the directory can only be removed once it is empty.
class ImageFile : public ::testing::Test {
 protected:
  void SetUp() override {
    gchar* made = g_dir_make_tmp("image-test-XXXXXX", nullptr);
    // A fatal failure here makes gtest skip the test body, so no test runs with an empty dir_.
    ASSERT_NE(made, nullptr);
    dir_ = made;
    g_free(made);
  }
  void TearDown() override {
    for (const auto& p : written_) g_remove(p.c_str());
    g_rmdir(dir_.c_str());
  }
  std::string write(const std::string& name, const std::vector<uint8_t>& data) {
    std::string path = dir_ + "/" + name;
    // The temporary stream closes at the end of this statement, so the data is in the file before
    // the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                static_cast<std::streamsize>(data.size()));
    written_.push_back(path);
    return path;
  }
  std::string dir_;
  std::vector<std::string> written_;
};

TEST_F(ImageFile, ReadsARegularFileAsData) {
  auto path = write("p.png", encoded(pattern(6, 6), 6, 6, "png"));
  auto read = shell::read_image_file(path);
  ASSERT_TRUE(std::holds_alternative<Image>(read)) << error_of(read);
  EXPECT_EQ(std::get<Image>(read).rgba, pattern(6, 6));

  // A script is only bytes to it: never run.
  auto script = write("run.sh", {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n', 't', 'o', 'u', 'c', 'h', ' ',
                                 'x', '\n'});
  // The execute bit is set so that the refusal rests on the content alone.
  g_chmod(script.c_str(), 0755);
  EXPECT_EQ(error_of(shell::read_image_file(script)), "the bytes are not a PNG, JPEG or ICO image");
}

TEST_F(ImageFile, RefusesWhatIsNotARegularReadableFile) {
  const std::string fifo = dir_ + "/pipe";
  // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The pipe was not made through write(), so it is listed for removal by hand.
  written_.push_back(fifo);
  EXPECT_EQ(error_of(shell::read_image_file(fifo)), fifo + " is not a regular file");
  EXPECT_EQ(error_of(shell::read_image_file(dir_)), dir_ + " is not a regular file");
  EXPECT_EQ(error_of(shell::read_image_file("/dev/zero")), "/dev/zero is not a regular file");
  EXPECT_EQ(error_of(shell::read_image_file(dir_ + "/missing.png")),
            "cannot open " + dir_ + "/missing.png: No such file or directory");
  EXPECT_EQ(error_of(shell::read_image_file("")), "the path is empty");
  // Over the file size limit, without reading it: a sparse file.
  const std::string big = write("big.png", {});
  // Truncating upwards sets the length one byte past the limit without writing data.
  ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(shell::kMaxImageFileBytes) + 1), 0);
  EXPECT_EQ(error_of(shell::read_image_file(big)), big + " is larger than 64 MiB");
}

}  // namespace
