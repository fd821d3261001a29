// IPv4 addresses in every form the URL Standard accepts (1 to 4 parts,
// decimal, octal with a leading 0, hex with 0x).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace url::detail {

// True when the last label of domain (ignoring one trailing dot) is all
// digits or a hex number with 0x; such a domain must be an IPv4 address.
bool ends_in_a_number(std::string_view domain);

std::optional<uint32_t> parse_ipv4(std::string_view input);

void append_ipv4(std::string& out, uint32_t address);

}  // namespace url::detail
