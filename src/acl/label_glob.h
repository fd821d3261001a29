// Window and webview label patterns.
#pragma once

#include <string_view>

namespace acl {

// Whole-label, case-sensitive glob match: "*" matches any run of characters
// ("/" included), "?" one character, "[...]" one of a set (ranges with "-"),
// "[!...]" one outside it; every other character matches itself. A pattern or
// label holding a NUL byte never matches.
bool label_matches(std::string_view pattern, std::string_view label);

}  // namespace acl
