// Base64 of the standard alphabet (RFC 4648 section 4), in the two forms the
// program reads: the canonical form of the bridge's byte payloads, and the
// lenient form in which a page streams installer chunks.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace text {

// Canonical base64: padded to a multiple of 4, no white space, unused trailing
// bits zero. nullopt for anything else.
std::optional<std::vector<uint8_t>> decode_base64_canonical(std::string_view in);

// Lenient base64: blanks (tab, line feed, carriage return, space) skipped
// anywhere, the first "=" ending the text, no rule on length or padding; leftover
// bits (fewer than 8) at the end are dropped. nullopt when a byte outside the
// alphabet comes before the first "=".
std::optional<std::vector<uint8_t>> decode_base64_lenient(std::string_view in);

}  // namespace text
