// The package information handed to the shell.
#pragma once

#include <string>
#include <string_view>

#include "config/semver.h"

namespace config {

struct PackageIdentity {
  std::string name;
  SemVer version;
  std::string_view authors;
  std::string_view description;
  std::string_view package_name;
};

// Parses the configuration's version text; nothing when it is not a semantic version.
std::optional<PackageIdentity> make_package_identity(std::string_view product_name,
                                                     std::string_view version_text);

}  // namespace config
