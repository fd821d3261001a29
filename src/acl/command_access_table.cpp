#include "acl/command_access_table.h"

#include <set>

namespace acl {
namespace {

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
void add_grants(CommandAccessTable& table, const std::vector<std::string>& commands,
                const std::vector<CommandGrant>& grants) {
  for (const std::string& command : std::set<std::string>(commands.begin(), commands.end())) {
    std::vector<CommandGrant>& entry = table[command];
    entry.insert(entry.end(), grants.begin(), grants.end());
  }
}

}  // namespace

CompiledCapabilities compile_capabilities(const std::vector<Capability>& capabilities, const ManifestTable& manifests) {
  CompiledCapabilities compiled;
  for (const Capability& capability : capabilities) {
    ExpandedPermissions commands;
    for (const std::string& reference : capability.permissions) {
      ExpandedPermissions expanded = expand_permission_reference(manifests, reference);
      commands.allowed.insert(commands.allowed.end(), expanded.allowed.begin(), expanded.allowed.end());
      commands.denied.insert(commands.denied.end(), expanded.denied.begin(), expanded.denied.end());
    }
    const std::vector<CommandGrant> grants = grants_of(capability);
    add_grants(compiled.allowed, commands.allowed, grants);
    add_grants(compiled.refused, commands.denied, grants);
  }
  return compiled;
}

}  // namespace acl
