// Semantic versions: numeric major.minor.patch, an optional "-" pre-release part
// and optional "+" build metadata.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace config {

struct SemVer {
  uint64_t major = 0;
  uint64_t minor = 0;
  uint64_t patch = 0;
  std::string pre;    // dot-separated identifiers after "-", empty when none
  std::string build;  // dot-separated identifiers after "+", empty when none

  bool operator==(const SemVer&) const = default;
};

// Nothing when `text` is not a semantic version: missing or extra numeric parts,
// leading zeros, empty identifiers, characters outside [0-9A-Za-z-], or a numeric
// pre-release identifier with a leading zero.
std::optional<SemVer> parse_semver(std::string_view text);

}  // namespace config
