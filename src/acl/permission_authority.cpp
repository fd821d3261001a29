/*
 * Compiles the built-in capability once and answers checks by passing its tables to the free
 * functions of the access check. The tables and the manifest flag are const members, and each
 * reader takes the same mutex, which is not recursive, so these methods must not call one another
 * while holding it.
 */
#include "acl/permission_authority.h"

#include "acl/capability.h"
#include "acl/permission_manifest.h"

namespace acl {

std::unique_ptr<PermissionAuthority> PermissionAuthority::build_built_in() {
  // Needed only here: once compiled, the tables no longer refer to the manifests.
  const ManifestTable manifests = build_manifest_table();
  return std::make_unique<PermissionAuthority>(compile_capabilities({shell_capability()}, manifests),
                                               manifests.contains(kAppManifestKey));
}

PermissionAuthority::PermissionAuthority(CompiledCapabilities compiled, bool has_app_manifest)
    : compiled_(std::move(compiled)), has_app_manifest_(has_app_manifest) {}

AccessDecision PermissionAuthority::check_command_access(std::string_view command, std::string_view window_label,
                                                         std::string_view webview_label,
                                                         const CallerOrigin& caller) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  // The acl:: prefix is required, because the member of the same name hides the free function.
  return acl::check_command_access(compiled_.allowed, compiled_.refused, command, window_label, webview_label, caller);
}

bool PermissionAuthority::allows(std::string_view command, std::string_view window_label,
                                 std::string_view webview_label, const CallerOrigin& caller) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return command_allowed(compiled_.allowed, compiled_.refused, command, window_label, webview_label, caller);
}

bool PermissionAuthority::has_app_manifest() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return has_app_manifest_;
}

CompiledCapabilities PermissionAuthority::snapshot() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Copies the maps, while the immutable grant lists stay shared.
  return compiled_;
}

}  // namespace acl
