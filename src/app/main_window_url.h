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

// Decided on the address as the URL parser reads it (leading spaces and
// controls skipped, tabs and newlines dropped, the scheme in any case): an
// address whose scheme begins with "http" is loaded as the parsed remote
// address, and one that begins with "http" but does not parse gives nothing
// ("invalid start address"); anything else loads the built-in page "index.html".
std::optional<WindowAddress> main_window_url(std::string_view address);

}  // namespace app
