#include "signin/session_url.h"

#include "signin/sso_client.h"
#include "text/unicode.h"

namespace signin {

std::string session_url(std::string_view ticket, std::string_view next) {
  return signin_base_url() + "/api/sso/session?ticket=" + percent_encode_component(ticket) +
         "&next=" + percent_encode_component(next);
}

std::string percent_encode_component(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(3 * s.size());
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                            (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' || b == '~';
    if (unreserved) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0xF]);
    }
  }
  return out;
}

std::string normalize_next_path(std::string_view target) {
  std::string_view rest = text::trim_white_space(target);
  if (const auto scheme_end = rest.find("://"); scheme_end != std::string_view::npos)
    rest.remove_prefix(scheme_end + 3);
  const auto start = rest.find_first_of("/?#");
  if (start == std::string_view::npos) return "/";
  std::string path = rest[start] == '/' ? std::string(rest.substr(start))
                                        : "/" + std::string(rest.substr(start));
  std::string_view view = path;
  while (view.size() >= 2 && view.starts_with("//")) view.remove_prefix(1);
  return view.empty() ? "/" : std::string(view);
}

}  // namespace signin
