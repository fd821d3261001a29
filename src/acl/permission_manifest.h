// Permission manifests: named collections of permissions, each allowing or
// denying named commands, with an optional default set.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace acl {

inline constexpr std::string_view kAppManifestKey = "__app-acl__";

struct PermissionEntry {
  std::optional<std::uint32_t> format_version;  // none in every entry here
  std::string identifier;                       // the same as its key in the manifest
  std::optional<std::string> description;       // none in every entry here
  std::vector<std::string> commands_allowed;
  std::vector<std::string> commands_denied;
  std::optional<std::vector<nlohmann::json>> scope_allowed;  // none in every entry here
  std::optional<std::vector<nlohmann::json>> scope_denied;   // none in every entry here
  std::optional<std::vector<std::string>> platforms;         // none: every platform
};

// A named list of permission references (see expand_permission_reference).
struct PermissionSet {
  std::string identifier;
  std::string description;
  std::vector<std::string> permissions;
};

struct DefaultSet {
  std::string identifier = "default";
  std::string description;
  std::vector<std::string> permissions;
};

struct PermissionManifest {
  std::optional<DefaultSet> default_set;
  std::map<std::string, PermissionEntry> permissions;     // by identifier, byte order
  std::map<std::string, PermissionSet> permission_sets;   // empty in every manifest here
  std::optional<nlohmann::json> global_scope_schema;      // none in every manifest here
};

// Manifest key ("__app-acl__", "core", "core:window", ...) to manifest, byte order.
using ManifestTable = std::map<std::string, PermissionManifest, std::less<>>;

// The command name with every "_" made "-": "tirsa_window_ctl" -> "tirsa-window-ctl".
std::string kebab_case(std::string_view command);

// One "allow-" and one "deny-" permission per command, allowing or denying
// exactly that command; no default set.
PermissionManifest manifest_for_commands(std::span<const std::string_view> commands);

// The eleven manifests: `__app-acl__` (the own commands) and the ten core ones.
ManifestTable build_manifest_table();

// What a permission reference grants, command names in the form a page calls
// them (own commands plain, core commands as "plugin:family|command").
struct ExpandedPermissions {
  std::vector<std::string> allowed;
  std::vector<std::string> denied;
};

class PermissionReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Expands a reference: "key:identifier" names a permission or set of the
// manifest `key` ("default" its default set); a bare identifier names one of
// the manifest `context_key`. Sets expand in their order. Throws
// PermissionReferenceError for a reference to nothing.
ExpandedPermissions expand_permission_reference(const ManifestTable& manifests, std::string_view reference,
                                                std::string_view context_key = kAppManifestKey);

}  // namespace acl
