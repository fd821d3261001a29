// Images held by pages: 8-bit RGBA pixels, rows top to bottom, no padding, not
// premultiplied. Made from RGBA bytes, or decoded from PNG, JPEG or ICO data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace shell {

// Largest image held: 4096 x 4096 pixels, or as many in another shape.
inline constexpr uint64_t kMaxImagePixels = 4096ull * 4096ull;
// Largest encoded image read from a file.
inline constexpr std::size_t kMaxImageFileBytes = 64u * 1024u * 1024u;

struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// Why no image was made: a text for the page, after "<command>: ".
struct ImageError {
  std::string text;
};

using ImageResult = std::variant<Image, ImageError>;

// Width and height of at least 1, at most kMaxImagePixels pixels, and exactly
// width * height * 4 bytes.
ImageResult image_from_rgba(std::vector<uint8_t> rgba, uint64_t width, uint64_t height);

// PNG, JPEG or ICO data (told by its first bytes) through GdkPixbuf. Anything else,
// damaged data and images over kMaxImagePixels are errors.
ImageResult decode_image(const std::vector<uint8_t>& data);

// The file's bytes, decoded as above. The file is read, never run: a regular file of
// at most kMaxImageFileBytes.
ImageResult read_image_file(const std::string& path);

}  // namespace shell
