#include "url/host.h"

#include <array>

#include "url/idna.h"
#include "url/ipv4.h"
#include "url/ipv6.h"
#include "url/percent_encoding.h"

namespace url::detail {
namespace {

enum : uint8_t { kForbiddenHost = 1, kForbiddenDomain = 2, kUpper = 4, kPercent = 8, kNonAscii = 16 };

constexpr std::array<uint8_t, 256> make_class_table() {
  std::array<uint8_t, 256> t{};
  for (char c : std::string_view("\0\t\n\r #/:<>?@[\\]^|", 17)) {
    t[static_cast<unsigned char>(c)] = kForbiddenHost | kForbiddenDomain;
  }
  for (int b = 0; b < 0x20; ++b) t[b] |= kForbiddenDomain;
  t['%'] |= kForbiddenDomain | kPercent;
  t[0x7F] |= kForbiddenDomain;
  for (int b = 'A'; b <= 'Z'; ++b) t[b] = kUpper;
  for (int b = 0x80; b < 0x100; ++b) t[b] = kNonAscii;
  return t;
}

constexpr std::array<uint8_t, 256> kClass = make_class_table();

uint8_t classes(std::string_view s) {
  uint8_t seen = 0;
  for (char c : s) seen |= kClass[static_cast<unsigned char>(c)];
  return seen;
}

// Appends in with ASCII upper case lowered; returns the classes seen.
uint8_t append_lowered(std::string& out, std::string_view in) {
  const size_t start = out.size();
  out.resize(start + in.size());
  char* d = out.data() + start;
  uint8_t seen = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const auto c = static_cast<unsigned char>(in[i]);
    const uint8_t k = kClass[c];
    seen |= k;
    d[i] = static_cast<char>((k & kUpper) ? (c | 0x20) : c);
  }
  return seen;
}

bool append_ipv6_host(std::string& out, std::string_view input) {
  if (input.size() < 2 || input.back() != ']') return false;
  const auto address = parse_ipv6(input.substr(1, input.size() - 2));
  if (!address) return false;
  out.push_back('[');
  append_ipv6(out, *address);
  out.push_back(']');
  return true;
}

bool append_opaque_host(std::string& out, std::string_view input) {
  if (classes(input) & kForbiddenHost) return false;
  append_percent_encoded(out, input, kC0ControlSet);
  return true;
}

// Percent-decodes, then maps to ASCII: ASCII text is only lower-cased, other
// text goes through IDNA.
bool append_domain(std::string& out, std::string_view input) {
  const size_t start = out.size();
  uint8_t seen = append_lowered(out, input);
  if (seen & (kPercent | kNonAscii)) {
    std::string decoded;
    if (seen & kPercent) {
      append_percent_decoded(decoded, input);
      input = decoded;
    }
    out.resize(start);
    seen = append_lowered(out, input);
    if (seen & kNonAscii) {
      out.resize(start);
      if (!append_idna_to_ascii(out, input)) return false;
      seen = classes(std::string_view(out).substr(start));
    }
  }
  const std::string_view domain = std::string_view(out).substr(start);
  if (seen & kForbiddenDomain) {
    out.resize(start);
    return false;
  }
  if (ends_in_a_number(domain)) {
    const auto address = parse_ipv4(domain);
    out.resize(start);
    if (!address) return false;
    append_ipv4(out, *address);
  }
  return true;
}

}  // namespace

bool append_host(std::string& out, std::string_view input, bool special) {
  if (!input.empty() && input.front() == '[') return append_ipv6_host(out, input);
  if (!special) return append_opaque_host(out, input);
  return append_domain(out, input);
}

}  // namespace url::detail
