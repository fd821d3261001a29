#include "app/main_window_url.h"

namespace app {

bool begins_with_http(std::string_view address) {
  constexpr std::string_view kHttp = "http";
  if (address.size() < kHttp.size()) return false;
  for (std::size_t i = 0; i < kHttp.size(); ++i) {
    if ((address[i] | 0x20) != kHttp[i]) return false;
  }
  return true;
}

std::optional<WindowAddress> main_window_url(std::string_view address) {
  if (!begins_with_http(address)) return BuiltInPage{"index.html"};
  auto parsed = url::parse(address);
  if (!parsed) return std::nullopt;
  return WindowAddress(std::move(*parsed));
}

}  // namespace app
