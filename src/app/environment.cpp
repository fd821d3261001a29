/*
 * Looks variables up in the process environment on each call, caching nothing.
 */
#include "app/environment.h"

#include <cstdlib>

#include "text/unicode.h"

namespace app {

std::optional<std::string_view> env_text(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  // Points into the environment itself, so changing the variable later can invalidate the view.
  std::string_view text(value);
  if (!text::is_valid_utf8(text)) return std::nullopt;
  return text;
}

bool display_named() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace app
