/*
 * Tries the locale variables in turn until one yields a two-byte language.
 */
#include "app/boot_language.h"

#include "app/environment.h"
#include "text/unicode.h"

namespace app {

std::string boot_language() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const auto value = env_text(name);
    if (!value) continue;
    // "de_DE.UTF-8" gives "de"; without a separator the whole value counts, so "C" is passed over.
    std::string prefix = text::to_lower(value->substr(0, value->find_first_of("_.-@")));
    if (prefix.size() == 2) return prefix;
  }
  return {};
}

}  // namespace app
