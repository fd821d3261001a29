// Reading environment variables as UTF-8 text.
#pragma once

#include <optional>
#include <string_view>

namespace app {

// The variable's value, or nothing when it is unset or not valid UTF-8.
std::optional<std::string_view> env_text(const char* name);

// Whether DISPLAY or WAYLAND_DISPLAY names a display (is set and not empty).
bool display_named();

}  // namespace app
