#include "acl/url_pattern_canonicalize.h"

#include <algorithm>
#include <optional>

#include "acl/url_pattern_error.h"
#include "url/url.h"

// Each piece of text is canonicalised by parsing a throw-away address in which
// the piece sits in its component. The parser drops tabs and newlines anywhere
// and trims controls and spaces at the ends of its input, and some characters
// would end the component early; such characters are percent-encoded first.
// Every one of them is in the component's own percent-encode set, so the
// parser would have encoded them the same way.

namespace acl::pattern {
namespace {

constexpr std::string_view kDummyOrigin = "https://dummy.invalid";

bool is_tab_or_newline(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// Percent-encodes the controls below U+0020 (tabs and newlines excepted, which
// the parser drops), the space when encode_space, and every byte of delimiters.
std::string escape(std::string_view value, std::string_view delimiters, bool encode_space = true) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : value) {
    const auto b = static_cast<unsigned char>(c);
    const bool encode = (b < 0x20 && !is_tab_or_newline(c)) || (b == 0x20 && encode_space) ||
                        delimiters.find(c) != std::string_view::npos;
    if (encode) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

UrlPatternError invalid(std::string_view component, std::string_view value) {
  return UrlPatternError(UrlPatternError::Kind::kComponent,
                         "invalid " + std::string(component) + " in pattern: \"" + std::string(value) + "\"");
}

url::Url parse_or_throw(const std::string& address, std::string_view component, std::string_view value) {
  std::optional<url::Url> parsed = url::parse(address);
  if (!parsed) throw invalid(component, value);
  return std::move(*parsed);
}

}  // namespace

std::string canonicalize_protocol(std::string_view value) {
  if (value.empty()) return {};
  return std::string(parse_or_throw(std::string(value) + "://dummy.invalid/", "protocol", value).scheme());
}

std::string canonicalize_username(std::string_view value) {
  if (value.empty()) return {};
  const std::string address = "https://" + escape(value, ":@/\\?#") + "@dummy.invalid/";
  return std::string(parse_or_throw(address, "username", value).username());
}

std::string canonicalize_password(std::string_view value) {
  if (value.empty()) return {};
  const std::string address = "https://:" + escape(value, ":@/\\?#") + "@dummy.invalid/";
  return std::string(parse_or_throw(address, "password", value).password());
}

std::string canonicalize_hostname(std::string_view value) {
  if (value.empty()) return {};
  // As a host alone: the host ends at a path, query or fragment delimiter, and
  // a ":" outside brackets (a port) invalidates the whole text.
  std::string host;
  bool inside_brackets = false;
  for (char c : value) {
    if (is_tab_or_newline(c)) continue;
    if (c == '/' || c == '\\' || c == '?' || c == '#') break;
    if (c == ':' && !inside_brackets) throw invalid("hostname", value);
    if (c == '[') inside_brackets = true;
    if (c == ']') inside_brackets = false;
    host += c;
  }
  // "@" is a forbidden host code point; inside a whole address it would
  // instead end a user name.
  if (host.empty() || host.find('@') != std::string::npos) throw invalid("hostname", value);
  return std::string(parse_or_throw("https://" + host + "/", "hostname", value).hostname());
}

std::string canonicalize_ipv6_hostname(std::string_view value) {
  std::string out;
  for (char c : value) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex && c != '[' && c != ']' && c != ':') {
      throw invalid("IPv6 hostname", value);
    }
    out += (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

std::string canonicalize_port(std::string_view value) {
  if (value.empty()) return {};
  // The leading decimal digits; the text after them is ignored.
  std::string digits;
  for (char c : value) {
    if (is_tab_or_newline(c)) continue;
    if (c < '0' || c > '9') break;
    digits += c;
  }
  if (digits.empty()) throw invalid("port", value);
  // A scheme without a default port, so that the number is kept as written.
  return parse_or_throw("dummy://dummy.invalid:" + digits + "/", "port", value).port();
}

std::string canonicalize_pathname(std::string_view value) {
  if (value.empty()) return {};
  // A piece that does not begin with "/" gets "/-" in front, so that the parser
  // neither adds a slash nor reads a leading dot segment; both come off again.
  const bool leading_slash = value.front() == '/';
  const std::string piece = (leading_slash ? "" : "/-") + escape(value, "?#");
  std::string path(parse_or_throw(std::string(kDummyOrigin) + piece, "pathname", value).pathname());
  if (leading_slash) return path;
  // A dot segment in the piece can take the "/-" segment away ("x/.."); the
  // piece then has no form of its own in a path.
  if (!path.starts_with("/-")) throw invalid("pathname", value);
  return path.substr(2);
}

std::string canonicalize_opaque_pathname(std::string_view value) {
  if (value.empty()) return {};
  // An opaque path ends at "?" or "#"; a space right before that end is encoded.
  const size_t end = value.find_first_of("?#");
  std::string piece(value.substr(0, end));
  if (end != std::string_view::npos && !piece.empty() && piece.back() == ' ') piece.replace(piece.size() - 1, 1, "%20");
  // "x" on both sides keeps the path opaque and its spaces off the trimmed ends.
  const std::string address = "dummy:x" + escape(piece, "", /*encode_space=*/false) + "x";
  const url::Url parsed = parse_or_throw(address, "pathname", value);
  const std::string_view path = parsed.pathname();
  return std::string(path.substr(1, path.size() - 2));
}

std::string canonicalize_search(std::string_view value) {
  if (value.empty()) return {};
  const std::string address = std::string(kDummyOrigin) + "/?" + escape(value, "#");
  return std::string(parse_or_throw(address, "search", value).query().value_or(""));
}

std::string canonicalize_hash(std::string_view value) {
  if (value.empty()) return {};
  const std::string address = std::string(kDummyOrigin) + "/#" + escape(value, "");
  return std::string(parse_or_throw(address, "hash", value).fragment().value_or(""));
}

bool is_special_scheme(std::string_view protocol) {
  return std::find(kSpecialSchemes.begin(), kSpecialSchemes.end(), protocol) != kSpecialSchemes.end();
}

bool is_default_port(std::string_view protocol, std::string_view port) {
  if (port.empty() || (port.size() > 1 && port.front() == '0') || !is_special_scheme(protocol)) return false;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
  }
  // The parser drops a port equal to the scheme's default.
  const std::optional<url::Url> parsed =
      url::parse(std::string(protocol) + "://dummy.invalid:" + std::string(port) + "/");
  return parsed && parsed->port().empty();
}

}  // namespace acl::pattern
