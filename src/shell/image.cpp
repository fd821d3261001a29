/*
 * Makes RGBA images from raw pixels, encoded bytes or a file, giving an error text when the input
 * does not fit. A file is read whole and passed on as encoded bytes; those are recognised by their
 * first bytes, checked for size and fed to a GdkPixbuf loader, whose picture is copied out as
 * tight rows. The pixel limit is tested at several stages, so that an oversized image is refused
 * as early as its format allows.
 */
#include "shell/image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace shell {
namespace {

// Bytes fed to the decoder at a time: once the header has told an image's size,
// an oversized image is given up after at most this much more data.
constexpr std::size_t kFeedBytes = 16 * 1024;

std::string pixel_limit_text() { return "the image is larger than 4096 x 4096 pixels"; }

// The limit is on the product, so a long, narrow image may pass. Testing each side first keeps
// width * height from overflowing 64 bits with sizes such as 2^40 x 2^40.
bool within_pixel_limit(uint64_t width, uint64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxImagePixels && height <= kMaxImagePixels &&
         width * height <= kMaxImagePixels;
}

// The loader type for the data's first bytes, or nullptr.
const char* loader_type(const std::vector<uint8_t>& data) {
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  static constexpr uint8_t kJpeg[] = {0xff, 0xd8, 0xff};
  static constexpr uint8_t kIco[] = {0x00, 0x00, 0x01, 0x00};
  auto starts = [&](const uint8_t* magic, std::size_t n) {
    return data.size() >= n && std::memcmp(data.data(), magic, n) == 0;
  };
  if (starts(kPng, sizeof kPng)) return "png";
  if (starts(kJpeg, sizeof kJpeg)) return "jpeg";
  if (starts(kIco, sizeof kIco)) return "ico";
  return nullptr;
}

// Reads a big-endian number of up to 4 bytes: 0x01 0x00 gives 256. The caller must have checked
// that the bytes are there.
uint32_t be(const std::vector<uint8_t>& d, std::size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | d[at + static_cast<std::size_t>(i)];
  return v;
}

// The size a PNG or JPEG header states, read before any decoding: the decoders may
// do work in proportion to a stated size that the data never fills.
std::optional<std::pair<uint64_t, uint64_t>> stated_size(std::string_view type, const std::vector<uint8_t>& d) {
  if (type == "png") {
    // The 8 signature bytes are followed by a 4-byte chunk length, the type at 12, the width at 16
    // and the height at 20, so the header needs 24 bytes.
    if (d.size() < 24 || std::memcmp(&d[12], "IHDR", 4) != 0) return std::nullopt;
    return std::pair<uint64_t, uint64_t>{be(d, 16, 4), be(d, 20, 4)};
  }
  if (type != "jpeg") return std::nullopt;
  // Skips the start-of-image marker (0xff 0xd8), then walks from segment to segment until a frame
  // header gives the size.
  std::size_t at = 2;
  // The four bytes are a marker and its length, so the reads below stay inside the data.
  while (at + 4 <= d.size() && d[at] == 0xff) {
    const uint8_t marker = d[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if ((marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {  // no length
      at += 2;
      continue;
    }
    // 0xc4, 0xc8 and 0xcc lie in the range of the frame markers but do not start a frame, so their
    // contents must not be read as a size.
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      if (at + 9 > d.size()) return std::nullopt;
      // After marker (2 bytes), length (2) and precision (1) the height comes first, at 5, and the
      // width at 7; the pair is returned as width, height.
      return std::pair<uint64_t, uint64_t>{be(d, at + 7, 2), be(d, at + 5, 2)};
    }
    if (marker == 0xda) return std::nullopt;  // scan data before any frame header
    // The length counts its own two bytes but not the marker: a stated 16 moves on by 18. Even a
    // damaged length of 0 moves on by 2, so the loop ends.
    at += 2 + be(d, at + 2, 2);
  }
  return std::nullopt;
}

struct LoaderUnref {
  void operator()(GdkPixbufLoader* loader) const { g_object_unref(loader); }
};

struct SizeWatch {
  bool oversized = false;
};

// Runs inside gdk_pixbuf_loader_write as soon as the decoder knows the size. It only sets a flag,
// which the feeding loop checks before the next piece. ICO data has no earlier size check, as
// stated_size does not read that format.
void on_size_prepared(GdkPixbufLoader*, gint width, gint height, gpointer data) {
  if (width < 0 || height < 0 || !within_pixel_limit(static_cast<uint64_t>(width), static_cast<uint64_t>(height))) {
    static_cast<SizeWatch*>(data)->oversized = true;
  }
}

// Takes over the error and frees it, so the caller must not use it afterwards.
std::string error_text(GError* error, const char* fallback) {
  std::string text = error && error->message ? error->message : fallback;
  if (error) g_error_free(error);
  return text;
}

// Tight RGBA rows from the pixbuf (8 bits per sample, 3 or 4 channels).
ImageResult pixels_of(GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || (channels != 3 && channels != 4) || width < 1 || height < 1) {
    return ImageError{"the image has an unsupported pixel layout"};
  }
  if (!within_pixel_limit(static_cast<uint64_t>(width), static_cast<uint64_t>(height))) {
    return ImageError{pixel_limit_text()};
  }
  // Rows may be padded: 5 pixels of 3 channels are 15 bytes but may sit 16 apart. Rows are
  // therefore found by the stride, not by width times channels.
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* base = gdk_pixbuf_read_pixels(pixbuf);
  Image image{static_cast<uint32_t>(width), static_cast<uint32_t>(height), {}};
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  uint8_t* out = image.rgba.data();
  for (int y = 0; y < height; ++y) {
    const guint8* row = base + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x, out += 4) {
      const guint8* px = row + static_cast<std::ptrdiff_t>(x) * channels;
      out[0] = px[0];
      out[1] = px[1];
      out[2] = px[2];
      // Without an alpha channel every pixel is opaque.
      out[3] = channels == 4 ? px[3] : 255;
    }
  }
  return image;
}

}  // namespace

ImageResult image_from_rgba(std::vector<uint8_t> rgba, uint64_t width, uint64_t height) {
  if (width == 0 || height == 0) return ImageError{"width and height must be at least 1"};
  if (!within_pixel_limit(width, height)) return ImageError{pixel_limit_text()};
  // Cannot overflow, as the pixel limit has been checked; 2 x 3 pixels need exactly 24 bytes, and
  // neither more nor fewer are accepted.
  const uint64_t expected = width * height * 4;
  if (rgba.size() != expected) {
    return ImageError{"rgba holds " + std::to_string(rgba.size()) + " bytes; " + std::to_string(width) + " x " +
                      std::to_string(height) + " pixels need " + std::to_string(expected)};
  }
  return Image{static_cast<uint32_t>(width), static_cast<uint32_t>(height), std::move(rgba)};
}

ImageResult decode_image(const std::vector<uint8_t>& data) {
  const char* type = loader_type(data);
  if (!type) return ImageError{"the bytes are not a PNG, JPEG or ICO image"};
  // A stated zero size is the decoder's to refuse as damage.
  if (auto size = stated_size(type, data);
      size && size->first > 0 && size->second > 0 && !within_pixel_limit(size->first, size->second)) {
    return ImageError{pixel_limit_text()};
  }
  GError* error = nullptr;
  std::unique_ptr<GdkPixbufLoader, LoaderUnref> loader(gdk_pixbuf_loader_new_with_type(type, &error));
  if (!loader) return ImageError{"cannot decode " + std::string(type) + " images: " + error_text(error, "no loader")};

  SizeWatch watch;
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(on_size_prepared), &watch);
  for (std::size_t at = 0; at < data.size() && !watch.oversized; at += kFeedBytes) {
    const std::size_t n = std::min(kFeedBytes, data.size() - at);
    if (!gdk_pixbuf_loader_write(loader.get(), data.data() + at, n, &error)) {
      // A loader must be closed before its last reference goes. The close gets no error slot,
      // because error already holds the reason that is reported next.
      gdk_pixbuf_loader_close(loader.get(), nullptr);
      return ImageError{"the image data is damaged: " + error_text(error, "decoding failed")};
    }
  }
  // Closing an unfinished image reports an error, which an oversized one does not need.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), watch.oversized ? nullptr : &error);
  // Tested before the close result, so that an image cut short for its size is reported as too
  // large and not as damaged.
  if (watch.oversized) return ImageError{pixel_limit_text()};
  if (!closed) return ImageError{"the image data is damaged: " + error_text(error, "decoding failed")};
  // The pixbuf belongs to the loader, so the pixels are copied out before the loader is released
  // on return.
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!pixbuf) return ImageError{"the image data is damaged: no picture in it"};
  return pixels_of(pixbuf);
}

ImageResult read_image_file(const std::string& path) {
  if (path.empty()) return ImageError{"the path is empty"};
  // Non-blocking open: a named pipe must not hold the call.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return ImageError{"cannot open " + path + ": " + std::strerror(errno)};
  // Closes the descriptor on every return below.
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return ImageError{"cannot read " + path + ": " + std::strerror(errno)};
  // Directories, pipes and devices have no useful size to read up to.
  if (!S_ISREG(info.st_mode)) return ImageError{path + " is not a regular file"};
  // Checked before the buffer is allocated, so a huge file costs no memory.
  if (static_cast<uint64_t>(info.st_size) > kMaxImageFileBytes) {
    return ImageError{path + " is larger than " + std::to_string(kMaxImageFileBytes / (1024 * 1024)) + " MiB"};
  }
  std::vector<uint8_t> data(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    // A signal interrupted the read before any data came; it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ImageError{"cannot read " + path + ": " + std::strerror(errno)};
    if (n == 0) break;  // the file shrank meanwhile
    got += static_cast<std::size_t>(n);
  }
  // Drops the unfilled zero bytes at the end if the file turned out shorter than its stated size.
  data.resize(got);
  return decode_image(data);
}

}  // namespace shell
