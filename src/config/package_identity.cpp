#include "config/package_identity.h"

namespace config {

std::optional<PackageIdentity> make_package_identity(std::string_view product_name,
                                                     std::string_view version_text) {
  auto version = parse_semver(version_text);
  if (!version) return std::nullopt;
  return PackageIdentity{
      .name = std::string(product_name),
      .version = std::move(*version),
      .authors = "Tirsa",
      .description = "Tirsa desktop standalone \u2014 alerts",
      .package_name = "tirsa_alerts",
  };
}

}  // namespace config
