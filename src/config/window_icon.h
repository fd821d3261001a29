// The default window icon: desktop-icons/32x32.png, decoded when the program is built.
#pragma once

#include <cstdint>
#include <span>

namespace config {

struct IconPixels {
  std::span<const uint8_t> rgba;  // straight RGBA, rows top-down
  int width = 0;
  int height = 0;
};

// Refers to the constant pixels; nothing is copied.
IconPixels default_window_icon();

}  // namespace config
