// The per-call permission check: may this window's page call this command?
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "acl/caller_origin.h"
#include "acl/command_access_table.h"

namespace acl {

struct AccessGranted {
  std::vector<CommandGrant> grants;  // the matching grants, in table order; never empty
};

struct AccessRefused {
  std::string message;  // "Command {} not allowed by ACL"
};

using AccessDecision = std::variant<AccessGranted, AccessRefused>;

// "Command {} not allowed by ACL" with the name as the page called it.
std::string command_not_allowed_text(std::string_view command);

// True when the grant's context matches the caller (local with local; remote
// with remote, and the caller's address matching the grant's pattern) and the
// webview's or the window's label matches one of the grant's label patterns.
bool grant_matches(const CommandGrant& grant, std::string_view window_label, std::string_view webview_label,
                   const CallerOrigin& caller);

// A name whose refused-table grants match the caller is refused; so is a name
// not in `allowed` (exact, case-sensitive) or one none of whose grants match.
// Otherwise the matching grants, in table order.
AccessDecision check_command_access(const CommandAccessTable& allowed, const CommandAccessTable& refused,
                                    std::string_view command, std::string_view window_label,
                                    std::string_view webview_label, const CallerOrigin& caller);

// The same decision as check_command_access, as a yes or no, without copying
// the matching grants: the check the page bridge makes on every call.
bool command_allowed(const CommandAccessTable& allowed, const CommandAccessTable& refused, std::string_view command,
                     std::string_view window_label, std::string_view webview_label, const CallerOrigin& caller);

}  // namespace acl
