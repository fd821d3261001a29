// What window main loads: a remote address or the built-in placeholder page.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "url/url.h"

namespace app {

// A page of the application's own assets, by its path in the asset table.
struct BuiltInPage {
  std::string path;
};

using WindowAddress = std::variant<url::Url, BuiltInPage>;

// An address of at least 4 bytes that begins with "http" is loaded as a remote
// address after parsing (nothing when the parse fails: "invalid start address");
// anything else loads the built-in page "index.html".
std::optional<WindowAddress> main_window_url(std::string_view address);

}  // namespace app
