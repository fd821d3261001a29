// The lenient base64 in which the page sends installer chunks: the standard
// alphabet, blanks (tab, line feed, carriage return, space) skipped anywhere, the
// first "=" ending the text, no rule on length or padding.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace commands {

// The bytes of `text`, or nullopt when it holds a byte outside the alphabet before
// its first "=". Leftover bits (fewer than 8) at the end are dropped.
std::optional<std::vector<uint8_t>> decode_update_base64(std::string_view text);

}  // namespace commands
