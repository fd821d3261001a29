// Reading environment variables as UTF-8 text.
#pragma once

#include <optional>
#include <string_view>

namespace app {

// The variable's value, or nothing when it is unset or not valid UTF-8.
std::optional<std::string_view> env_text(const char* name);

}  // namespace app
