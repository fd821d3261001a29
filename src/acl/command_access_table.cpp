/*
 * Turns capabilities into the allowed and refused tables. For each capability it expands the
 * permission references into command names, builds one grant list from the contexts and labels,
 * and enters that list under each name. Later capabilities append to what earlier ones entered, so
 * capability order decides grant order.
 */
#include "acl/command_access_table.h"

#include <set>

namespace acl {
namespace {

// A capability with neither local pages nor remote addresses yields no grants, so its commands are
// entered with an empty list and match no caller.
std::vector<CommandGrant> grants_of(const Capability& capability) {
  std::vector<CommandGrant> grants;
  const auto grant = [&capability](GrantContext context) {
    return CommandGrant{std::move(context), capability.window_labels, capability.webview_labels, std::nullopt};
  };
  if (capability.local) grants.push_back(grant(LocalContext{}));
  for (const std::string& text : capability.remote_urls) {
    grants.push_back(grant(RemoteContext{text, UrlPattern::compile(text, EmptyTail::kMatchAny)}));
  }
  return grants;
}

// A command granted twice by one capability still gets its grants once.
void add_grants(CommandAccessTable& table, const std::vector<std::string>& commands, const GrantList& grants) {
  for (const std::string& command : std::set<std::string>(commands.begin(), commands.end())) {
    auto [entry, added] = table.try_emplace(command, grants);
    // Builds a new list instead of extending the old one, which other commands may share.
    if (!added) entry->second = entry->second.followed_by(grants.grants());
  }
}

}  // namespace

GrantList GrantList::followed_by(const std::vector<CommandGrant>& more) const {
  auto joined = std::make_shared<std::vector<CommandGrant>>(grants());
  joined->insert(joined->end(), more.begin(), more.end());
  return GrantList(std::move(joined));
}

CompiledCapabilities compile_capabilities(const std::vector<Capability>& capabilities, const ManifestTable& manifests) {
  CompiledCapabilities compiled;
  for (const Capability& capability : capabilities) {
    ExpandedPermissions commands;
    for (const std::string& reference : capability.permissions) {
      ExpandedPermissions expanded = expand_permission_reference(manifests, reference);
      commands.allowed.insert(commands.allowed.end(), expanded.allowed.begin(), expanded.allowed.end());
      commands.denied.insert(commands.denied.end(), expanded.denied.begin(), expanded.denied.end());
    }
    // Made once per capability and shared by pointer between its commands in both tables.
    const GrantList grants(std::make_shared<const std::vector<CommandGrant>>(grants_of(capability)));
    add_grants(compiled.allowed, commands.allowed, grants);
    add_grants(compiled.refused, commands.denied, grants);
  }
  return compiled;
}

}  // namespace acl
