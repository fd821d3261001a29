// IPv6 addresses: parsing (with "::" compression and a dotted IPv4 tail) and
// the serialisation with the first longest run of zero pieces compressed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace url::detail {

using Ipv6Address = std::array<uint16_t, 8>;

// input is the text between "[" and "]".
std::optional<Ipv6Address> parse_ipv6(std::string_view input);

// Appends the address without brackets.
void append_ipv6(std::string& out, const Ipv6Address& address);

}  // namespace url::detail
