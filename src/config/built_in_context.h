// Everything the built-in configuration gives the shell at start-up.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "acl/permission_authority.h"
#include "config/asset_table.h"
#include "config/package_identity.h"
#include "config/shell_config.h"
#include "config/window_icon.h"

namespace config {

enum class BridgeIsolation { Direct };

struct BuiltInContext {
  ShellConfig config;
  AssetTable assets;
  IconPixels default_window_icon;
  PackageIdentity package;
  BridgeIsolation isolation = BridgeIsolation::Direct;
  std::shared_ptr<const acl::PermissionAuthority> authority;
  // The scripts that define the page bridge's global object. The shell writes its
  // one page API script itself, with the per-process key inside, so the list
  // names it rather than holding its text.
  std::vector<std::string_view> page_api_scripts;
};

// Builds the context from constants only. Throws should a constant ever fail to
// compile (a version or a permission pattern); the caller turns that into a
// start-up failure.
BuiltInContext build_context();

}  // namespace config
