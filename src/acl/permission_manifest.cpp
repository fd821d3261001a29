/*
 * Builds the table of permission manifests from lists of command names, and expands a permission
 * reference into the commands it allows and denies. The table is a small graph: the default set of
 * "core" refers to the default set of each family, which in turn refers to that family's allow
 * permissions. Expansion walks the graph recursively and carries along the key of the manifest it
 * is in, so that bare references resolve there.
 */
#include "acl/permission_manifest.h"

#include <algorithm>

#include "acl/core_families.h"
#include "acl/own_commands.h"

namespace acl {
namespace {

constexpr std::string_view kCoreKey = "core";
constexpr std::string_view kCorePrefix = "core:";

std::string allow_identifier(std::string_view command) { return "allow-" + kebab_case(command); }

std::string family_key(std::string_view family) { return std::string(kCorePrefix) + std::string(family); }

// The name by which a page calls a command of the given manifest.
std::string callable_name(std::string_view manifest_key, const std::string& command) {
  // "core:window" with "close" gives "plugin:window|close". The key must include the colon, so a
  // command under plain "core" or the application's own key keeps its name.
  if (manifest_key.starts_with(kCorePrefix)) {
    return "plugin:" + std::string(manifest_key.substr(kCorePrefix.size())) + "|" + command;
  }
  return command;
}

void append_expansion(const ManifestTable& manifests, std::string_view reference, std::string_view context_key,
                      ExpandedPermissions& out) {
  // Keys contain colons themselves, so the last one splits: "core:window:default" is identifier
  // "default" in manifest "core:window".
  const size_t colon = reference.rfind(':');
  const std::string_view key = colon == std::string_view::npos ? context_key : reference.substr(0, colon);
  const std::string_view identifier = colon == std::string_view::npos ? reference : reference.substr(colon + 1);
  const auto missing = [reference]() {
    return PermissionReferenceError("permission " + std::string(reference) + " not found");
  };

  const auto manifest = manifests.find(key);
  if (manifest == manifests.end()) throw missing();
  const PermissionManifest& m = manifest->second;
  const auto expand_all = [&](const std::vector<std::string>& references) {
    // Passes key, not context_key: a bare reference inside a set belongs to the manifest that
    // holds the set.
    for (const std::string& r : references) append_expansion(manifests, r, key, out);
  };

  // Tested first, so "default" never reaches the two maps. The application's own manifest has no
  // default set, so the name throws there.
  if (identifier == "default") {
    if (!m.default_set) throw missing();
    expand_all(m.default_set->permissions);
  } else if (const auto entry = m.permissions.find(std::string(identifier)); entry != m.permissions.end()) {
    // Appends without removing duplicates: a command reached through two references is listed
    // twice.
    for (const std::string& c : entry->second.commands_allowed) out.allowed.push_back(callable_name(key, c));
    for (const std::string& c : entry->second.commands_denied) out.denied.push_back(callable_name(key, c));
  } else if (const auto set = m.permission_sets.find(std::string(identifier)); set != m.permission_sets.end()) {
    expand_all(set->second.permissions);
  } else {
    throw missing();
  }
}

}  // namespace

std::string kebab_case(std::string_view command) {
  std::string out(command);
  std::replace(out.begin(), out.end(), '_', '-');
  return out;
}

PermissionManifest manifest_for_commands(std::span<const std::string_view> commands) {
  PermissionManifest manifest;
  for (std::string_view command : commands) {
    const std::string kebab = kebab_case(command);
    // operator[] reuses an existing entry, so a command listed twice still yields one pair.
    PermissionEntry& allow = manifest.permissions["allow-" + kebab];
    allow.identifier = "allow-" + kebab;
    allow.commands_allowed = {std::string(command)};
    PermissionEntry& deny = manifest.permissions["deny-" + kebab];
    deny.identifier = "deny-" + kebab;
    deny.commands_denied = {std::string(command)};
  }
  return manifest;
}

ManifestTable build_manifest_table() {
  ManifestTable manifests;
  manifests.emplace(kAppManifestKey, manifest_for_commands(kOwnCommands));

  DefaultSet core_default;
  for (const CoreFamily& family : core_families()) {
    std::vector<std::string_view> commands(family.default_commands.begin(), family.default_commands.end());
    commands.insert(commands.end(), family.other_commands.begin(), family.other_commands.end());
    PermissionManifest manifest = manifest_for_commands(commands);
    // Set even for a family without default commands, whose ":default" then expands to nothing
    // instead of throwing.
    manifest.default_set = DefaultSet{};
    for (std::string_view command : family.default_commands) {
      manifest.default_set->permissions.push_back(allow_identifier(command));
    }
    manifests.emplace(family_key(family.name), std::move(manifest));
    // Needs the full key, because it is resolved from within "core".
    core_default.permissions.push_back(family_key(family.name) + ":default");
  }
  // operator[] creates the "core" manifest here; it has a default set but no permissions.
  manifests[std::string(kCoreKey)].default_set = std::move(core_default);
  return manifests;
}

ExpandedPermissions expand_permission_reference(const ManifestTable& manifests, std::string_view reference,
                                                std::string_view context_key) {
  ExpandedPermissions out;
  append_expansion(manifests, reference, context_key, out);
  return out;
}

}  // namespace acl
