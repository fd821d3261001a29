/*
 * Compiles a constructor string into eight component matchers and tests parsed addresses against
 * them. The text is first split into optional parts, then missing parts get their defaults, and
 * each part is compiled with the canonicaliser for its component. The array order ties the steps
 * together: compile, matches and component_pattern all depend on it being the order of
 * UrlComponent.
 */
#include "acl/url_pattern.h"

#include <optional>

#include "acl/url_pattern_canonicalize.h"
#include "acl/url_pattern_constructor_string.h"
#include "acl/url_pattern_error.h"

namespace acl {
namespace {

using pattern::Component;

// The Standard's IPv6 test on hostname pattern text: "[", "{[" or "\[" first.
bool is_ipv6_hostname_pattern(std::string_view hostname) {
  // Both characters are read below, so a lone "[" counts as an ordinary host name.
  if (hostname.size() < 2) return false;
  return hostname[0] == '[' || ((hostname[0] == '{' || hostname[0] == '\\') && hostname[1] == '[');
}

void match_any_when_empty(std::optional<std::string>& component, bool slash_too = false) {
  if (!component || component->empty() || (slash_too && *component == "/")) component = "*";
}

std::string strip_leading(std::optional<std::string> value, char c) {
  if (value && !value->empty() && value->front() == c) value->erase(0, 1);
  return value.value_or("*");
}

}  // namespace

UrlPattern UrlPattern::compile(std::string_view constructor_string, EmptyTail tail) {
  pattern::UrlPatternInit init = pattern::parse_constructor_string(constructor_string);
  // There is no base address to supply a scheme, so relative text such as "/a" is refused.
  if (!init.protocol) {
    throw UrlPatternError(UrlPatternError::Kind::kRelative,
                          "URL pattern \"" + std::string(constructor_string) + "\" has no scheme");
  }
  if (tail == EmptyTail::kMatchAny) {
    match_any_when_empty(init.pathname, /*slash_too=*/true);
    match_any_when_empty(init.search);
    match_any_when_empty(init.hash);
  }

  std::string protocol = *init.protocol;
  if (protocol.ends_with(':')) protocol.pop_back();
  std::string port = init.port.value_or("*");
  if (pattern::is_special_scheme(protocol) && pattern::is_default_port(protocol, port)) port.clear();
  const std::string hostname = init.hostname.value_or("*");

  Component protocol_component = Component::compile(protocol, pattern::canonicalize_protocol);
  // Decides how the path is compiled, and has to be computed before protocol_component is moved
  // from below. A wildcard scheme such as "http*" counts as special.
  const bool special = pattern::matches_special_scheme(protocol_component);
  return UrlPattern({
      std::move(protocol_component),
      Component::compile(init.username.value_or("*"), pattern::canonicalize_username),
      Component::compile(init.password.value_or("*"), pattern::canonicalize_password),
      Component::compile(hostname, is_ipv6_hostname_pattern(hostname) ? pattern::canonicalize_ipv6_hostname
                                                                       : pattern::canonicalize_hostname),
      Component::compile(port, pattern::canonicalize_port),
      special ? Component::compile(init.pathname.value_or("*"), pattern::canonicalize_pathname, "/")
              : Component::compile(init.pathname.value_or("*"), pattern::canonicalize_opaque_pathname),
      Component::compile(strip_leading(init.search, '?'), pattern::canonicalize_search),
      Component::compile(strip_leading(init.hash, '#'), pattern::canonicalize_hash),
  });
}

bool UrlPattern::matches(const url::Url& address) const {
  const auto& c = *components_;
  // A missing query or fragment is compared as empty text, so an empty pattern accepts it.
  return c[0].matches(address.scheme()) && c[1].matches(address.username()) && c[2].matches(address.password()) &&
         c[3].matches(address.hostname()) && c[4].matches(address.port()) && c[5].matches(address.pathname()) &&
         c[6].matches(address.query().value_or("")) && c[7].matches(address.fragment().value_or(""));
}

const std::string& UrlPattern::component_pattern(UrlComponent component) const {
  // The enumerator's value is the array index.
  return (*components_)[static_cast<size_t>(component)].pattern_string();
}

}  // namespace acl
