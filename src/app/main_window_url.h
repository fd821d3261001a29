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

// Whether the address begins with "http" in any case: a scheme is case-insensitive,
// and the start address keeps the capitals the user typed ("HTTPS://...").
bool begins_with_http(std::string_view address);

// An address that begins with "http" is loaded as a remote address after parsing
// (nothing when the parse fails: "invalid start address"); anything else loads the
// built-in page "index.html".
std::optional<WindowAddress> main_window_url(std::string_view address);

}  // namespace app
