#include "config/built_in_context.h"

#include <stdexcept>

namespace config {

BuiltInContext build_context() {
  ShellConfig shell_config = make_shell_config();
  auto package = make_package_identity(shell_config.product_name, shell_config.version);
  if (!package) throw std::runtime_error("the package version is not a semantic version");
  auto authority = acl::PermissionAuthority::build_built_in();
  return BuiltInContext{
      .config = std::move(shell_config),
      .assets = AssetTable::built_in(),
      .default_window_icon = default_window_icon(),
      .package = std::move(*package),
      .isolation = BridgeIsolation::Direct,
      .authority = std::move(authority),
      .page_api_scripts = {"page-api.js"},
  };
}

}  // namespace config
