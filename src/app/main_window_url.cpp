#include "app/main_window_url.h"

namespace app {

std::optional<WindowAddress> main_window_url(std::string_view address) {
  if (!address.starts_with("http")) return BuiltInPage{"index.html"};
  auto parsed = url::parse(address);
  if (!parsed) return std::nullopt;
  return WindowAddress(std::move(*parsed));
}

}  // namespace app
