// Reads the one-string form of a URL pattern ("https://*.example/path") into
// the pattern text of each component.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "acl/url_pattern_component.h"

namespace acl::pattern {

// Pattern text per component; a component the string does not reach is absent.
struct UrlPatternInit {
  std::optional<std::string> protocol;
  std::optional<std::string> username;
  std::optional<std::string> password;
  std::optional<std::string> hostname;
  std::optional<std::string> port;
  std::optional<std::string> pathname;
  std::optional<std::string> search;
  std::optional<std::string> hash;
};

// Splits the constructor string at its component delimiters, leaving "{...}"
// groups, named groups and regexps whole. A string with a host and no port
// gets the empty port. Throws UrlPatternError for text that is not UTF-8 or
// whose protocol does not compile.
UrlPatternInit parse_constructor_string(std::string_view input);

// True when the compiled protocol component matches one of the special schemes.
bool matches_special_scheme(const Component& protocol);

}  // namespace acl::pattern
