#include "acl/label_glob.h"

#include <fnmatch.h>

#include <string>

namespace acl {

bool label_matches(std::string_view pattern, std::string_view label) {
  // fnmatch reads C strings: a NUL inside either text would cut it short, so
  // "main\0x" could pass for "main".
  if (pattern.find('\0') != std::string_view::npos || label.find('\0') != std::string_view::npos) return false;
  // Flags 0: no FNM_PATHNAME, so "*" also crosses "/"; no FNM_CASEFOLD.
  return fnmatch(std::string(pattern).c_str(), std::string(label).c_str(), 0) == 0;
}

}  // namespace acl
