// Writing a text as a JavaScript string literal for the page scripts.
#pragma once

#include <string>
#include <string_view>

namespace text {

// `s` (UTF-8) as a double-quoted JavaScript literal that reads back as exactly `s`.
// NUL (\x00 before a digit, where \0 would be an octal escape), tab, line feed
// and carriage return get their short escapes, the double quote
// and the backslash a backslash; combining marks (Grapheme_Extend) and characters
// of the categories Cc, Cf, Cs, Co, Cn, Zl, Zp and Zs other than the space are written
// as \u{hex}. Everything else, the single quote included, stays as it is. An
// ill-formed byte sequence is written as \u{fffd}.
std::string js_string_literal(std::string_view s);

}  // namespace text
