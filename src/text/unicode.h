// Small Unicode helpers over UTF-8 text, backed by ICU's property tables.
#pragma once

#include <string>
#include <string_view>

namespace text {

// True when every byte sequence of `s` is well-formed UTF-8 (no surrogates,
// no overlong forms, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view s);

// `s` without its leading and trailing characters of the White_Space property.
// `s` must be valid UTF-8; invalid sequences are treated as non-space.
std::string_view trim_white_space(std::string_view s);

// True when `s` is empty or holds only White_Space characters.
bool is_blank(std::string_view s);

// Full Unicode lower-case mapping (root locale) of valid UTF-8 text.
std::string to_lower(std::string_view s);

}  // namespace text
