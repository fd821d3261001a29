/*
 * Decides whether a call comes from the page that the webview shows. The webview's address is
 * first reduced to an origin, then the key is compared, then the origin's presence, then the
 * claimed origin.
 */
#include "shell/caller_check.h"

namespace shell {

bool keys_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // volatile keeps the compiler from ending the loop early once a difference is known.
  volatile unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff = diff | (static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
  return diff == 0;
}

bool is_shell_scheme(std::string_view scheme) { return scheme == kAssetScheme; }

std::optional<std::string> document_origin(const url::Url& address) {
  if (address.is_special()) {
    std::string origin = address.origin();
    // "null" is how an opaque origin is written; returned as text, it would equal a claimed origin
    // of "null".
    if (origin == "null") return std::nullopt;
    return origin;
  }
  if (is_shell_scheme(address.scheme()) && address.has_host() && !address.hostname().empty()) {
    return std::string(address.scheme()) + "://" + address.host();
  }
  return std::nullopt;
}

CallerVerdict check_caller(std::string_view key, std::string_view expected_key, std::string_view claimed_origin,
                           const std::optional<url::Url>& webview_address) {
  return check_caller(key, expected_key, claimed_origin,
                      webview_address ? document_origin(*webview_address) : std::nullopt);
}

CallerVerdict check_caller(std::string_view key, std::string_view expected_key, std::string_view claimed_origin,
                           const std::optional<std::string>& page_origin) {
  // The key comes first, so a caller without it learns nothing about the page.
  if (!keys_equal(key, expected_key)) return CallerVerdict::BadKey;
  if (!page_origin) return CallerVerdict::NoPage;
  return *page_origin == claimed_origin ? CallerVerdict::Allowed : CallerVerdict::OriginMismatch;
}

}  // namespace shell
