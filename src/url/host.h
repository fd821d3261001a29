// The host parser: IPv6 in brackets, opaque hosts of non-special URLs, and
// domains (ASCII lower-cased, others through IDNA) that may turn out to be
// IPv4 addresses.
#pragma once

#include <string>
#include <string_view>

namespace url::detail {

// Parses input (not empty for special URLs) and appends the serialised host
// to out. False when input is not a host; out is then unchanged.
bool append_host(std::string& out, std::string_view input, bool special);

}  // namespace url::detail
