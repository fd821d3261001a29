// The language the panel page is told to boot in.
#pragma once

#include <string>

namespace app {

// The first of LC_ALL, LC_MESSAGES, LANG whose prefix (up to "_", ".", "-" or "@"),
// lower-cased, is exactly 2 bytes; empty when none. No trimming, LANGUAGE unread.
std::string boot_language();

}  // namespace app
