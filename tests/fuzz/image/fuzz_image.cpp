// Any bytes as an encoded image, and as RGBA pixels of a size taken from the first
// bytes. Nothing may crash; an image made must hold exactly its pixels, within the
// pixel limit.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "shell/image.h"

namespace {

void check(const shell::ImageResult& result) {
  const auto* image = std::get_if<shell::Image>(&result);
  if (!image) return;
  const uint64_t pixels = uint64_t{image->width} * image->height;
  if (pixels == 0 || pixels > shell::kMaxImagePixels || image->rgba.size() != pixels * 4) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  check(shell::decode_image(bytes));
  if (size >= 4) {
    uint16_t width = 0, height = 0;
    std::memcpy(&width, data, 2);
    std::memcpy(&height, data + 2, 2);
    check(shell::image_from_rgba(std::vector<uint8_t>(data + 4, data + size), width, height));
  }
  return 0;
}
