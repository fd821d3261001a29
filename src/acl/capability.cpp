/*
 * Builds the capability afresh on each call from fixed labels, host names in the build settings
 * and the own command list, so a name added to kOwnCommands is requested here without another
 * edit.
 */
#include "acl/capability.h"

#include "acl/own_commands.h"
#include "acl/permission_manifest.h"
#include "build_settings.h"

namespace acl {

Capability shell_capability() {
  Capability capability{
      .identifier = "shell-capability",
      .window_labels = {"main", "tirsa-vorla-*", "private-*"},
      .webview_labels = {},
      .local = true,
      .remote_urls = {std::string("https://") + build_settings::kPanelHost,
                      std::string("https://") + build_settings::kCompanionSiteHost,
                      std::string("https://*.") + build_settings::kMakerDomain},
      .permissions = {"core:default"},
  };
  // Each reference must name a known permission, or compile_capabilities throws.
  for (std::string_view command : kOwnCommands) capability.permissions.push_back("allow-" + kebab_case(command));
  return capability;
}

}  // namespace acl
