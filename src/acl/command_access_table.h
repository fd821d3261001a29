// The compiled command access table: for every command name a page may call,
// the grants under which it may call it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "acl/capability.h"
#include "acl/permission_manifest.h"
#include "acl/url_pattern.h"

namespace acl {

struct LocalContext {};

struct RemoteContext {
  std::string pattern_text;
  UrlPattern pattern;
};

using GrantContext = std::variant<LocalContext, RemoteContext>;

struct CommandGrant {
  GrantContext context;
  std::vector<std::string> window_labels;   // glob patterns
  std::vector<std::string> webview_labels;  // glob patterns
  std::optional<std::uint64_t> scope;       // key into the command scope store
};

// The grants of one command, in grant order. Immutable, so that every command a
// capability grants shares the capability's one list instead of a copy each.
class GrantList {
 public:
  GrantList() = default;
  explicit GrantList(std::shared_ptr<const std::vector<CommandGrant>> grants) : grants_(std::move(grants)) {}

  const std::vector<CommandGrant>& grants() const { return grants_ ? *grants_ : kNone; }
  std::size_t size() const { return grants().size(); }
  bool empty() const { return grants().empty(); }
  auto begin() const { return grants().begin(); }
  auto end() const { return grants().end(); }
  const CommandGrant& operator[](std::size_t i) const { return grants()[i]; }

  // A new list: these grants, then `more`.
  GrantList followed_by(const std::vector<CommandGrant>& more) const;

 private:
  static inline const std::vector<CommandGrant> kNone;
  std::shared_ptr<const std::vector<CommandGrant>> grants_;
};

// Exact command name (byte order) to its grants.
using CommandAccessTable = std::map<std::string, GrantList, std::less<>>;

struct CommandScope {
  std::vector<nlohmann::json> allowed;
  std::vector<nlohmann::json> denied;
};
using CommandScopeStore = std::map<std::uint64_t, CommandScope>;
using GlobalScopeTable = std::map<std::string, CommandScope, std::less<>>;

// What the capabilities compile to: the allowed commands, the refused ones
// (from granted deny permissions) and the scopes their grants refer to.
struct CompiledCapabilities {
  CommandAccessTable allowed;
  CommandAccessTable refused;
  CommandScopeStore scopes;
  GlobalScopeTable global_scopes;
};

// Every command of the capability's permissions gets one grant per context:
// local first when local pages are allowed, then one per remote pattern, in
// order. Throws UrlPatternError for a remote pattern that does not compile and
// PermissionReferenceError for a reference to nothing.
CompiledCapabilities compile_capabilities(const std::vector<Capability>& capabilities, const ManifestTable& manifests);

}  // namespace acl
