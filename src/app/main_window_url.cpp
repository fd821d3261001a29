/*
 * Sorts a start address by its parsed scheme, and looks at the raw text only when parsing fails,
 * to tell a broken web address from other text.
 */
#include "app/main_window_url.h"

namespace app {
namespace {

bool is_tab_or_newline(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// Whether the text, as the parser reads it, begins with "http" in any case.
bool begins_with_http(std::string_view address) {
  constexpr std::string_view kHttp = "http";
  std::size_t i = 0;
  while (i < address.size() && static_cast<unsigned char>(address[i]) <= 0x20) ++i;
  std::size_t matched = 0;
  for (; i < address.size() && matched < kHttp.size(); ++i) {
    if (is_tab_or_newline(address[i])) continue;
    // Setting bit 0x20 lower-cases ASCII letters: "H" (0x48) becomes "h" (0x68).
    if ((address[i] | 0x20) != kHttp[matched]) return false;
    ++matched;
  }
  // Text that runs out early, such as "ht", does not match.
  return matched == kHttp.size();
}

}  // namespace

std::optional<WindowAddress> main_window_url(std::string_view address) {
  auto parsed = url::parse(address);
  if (!parsed) {
    if (begins_with_http(address)) return std::nullopt;
    return BuiltInPage{"index.html"};
  }
  // A prefix test, so "https" passes too.
  if (!parsed->scheme().starts_with("http")) return BuiltInPage{"index.html"};
  return WindowAddress(std::move(*parsed));
}

}  // namespace app
