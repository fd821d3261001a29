// Canonical forms of fixed pattern text, one per address component, made by
// the address parser itself so that pattern text and parsed addresses agree
// byte for byte. Each throws UrlPatternError (kComponent) on text the parser
// refuses for that component; empty text stays empty.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace acl::pattern {

std::string canonicalize_protocol(std::string_view value);
std::string canonicalize_username(std::string_view value);
std::string canonicalize_password(std::string_view value);
std::string canonicalize_hostname(std::string_view value);       // lower-case, IDNA, IPv4 forms
std::string canonicalize_ipv6_hostname(std::string_view value);  // "[", "]", ":" and hex digits only
std::string canonicalize_port(std::string_view value);           // leading digits, no scheme default
std::string canonicalize_pathname(std::string_view value);       // hierarchical path piece
std::string canonicalize_opaque_pathname(std::string_view value);
std::string canonicalize_search(std::string_view value);
std::string canonicalize_hash(std::string_view value);

// The schemes with special parsing.
inline constexpr std::array<std::string_view, 6> kSpecialSchemes = {"ftp", "file", "http", "https", "ws", "wss"};

bool is_special_scheme(std::string_view protocol);
// True when port is the decimal text of protocol's default port ("443" for https).
bool is_default_port(std::string_view protocol, std::string_view port);

}  // namespace acl::pattern
