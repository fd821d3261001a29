// The permission state handed to the shell at start-up: built once, read-only
// afterwards, consulted on every page call.
#pragma once

#include <memory>
#include <mutex>
#include <string_view>

#include "acl/command_access_check.h"
#include "acl/command_access_table.h"

namespace acl {

class PermissionAuthority {
 public:
  // Compiles `shell-capability` against the built-in manifests. Throws
  // UrlPatternError or PermissionReferenceError should that ever fail.
  static std::unique_ptr<PermissionAuthority> build_built_in();

  PermissionAuthority(CompiledCapabilities compiled, bool has_app_manifest);
  PermissionAuthority(const PermissionAuthority&) = delete;
  PermissionAuthority& operator=(const PermissionAuthority&) = delete;

  // The check of one call. The lock is held for the lookup only; the decision
  // is a copy, so nothing stays locked while the command runs.
  AccessDecision check_command_access(std::string_view command, std::string_view window_label,
                                      std::string_view webview_label, const CallerOrigin& caller) const;

  // The same check as a yes or no, with nothing copied: for the per-call check.
  bool allows(std::string_view command, std::string_view window_label, std::string_view webview_label,
              const CallerOrigin& caller) const;

  // True when the application has its own manifest, so its own commands are
  // checked for local pages as well.
  bool has_app_manifest() const;

  // A copy of the compiled tables, made under the lock.
  CompiledCapabilities snapshot() const;

 private:
  mutable std::mutex mutex_;
  const CompiledCapabilities compiled_;
  const bool has_app_manifest_;
};

}  // namespace acl
