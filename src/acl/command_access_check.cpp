/*
 * Decides a call by looking up the command in two tables, refused first and allowed second, and
 * testing the grants found against the caller. Both public checks rest on grant_matches, which
 * joins a context test with a label test. check_command_access copies the matching grants into its
 * answer, while command_allowed stops at the first match, so a change to the rule in one must be
 * made in the other.
 */
#include "acl/command_access_check.h"

#include <algorithm>

#include "acl/label_glob.h"

namespace acl {
namespace {

// An empty pattern list matches no label.
bool any_label_matches(const std::vector<std::string>& patterns, std::string_view label) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [label](const std::string& pattern) { return label_matches(pattern, label); });
}

// Local and remote never cross: a local caller has no address and so fails a remote grant, and a
// remote caller fails a local one.
bool context_matches(const GrantContext& context, const CallerOrigin& caller) {
  if (const auto* remote = std::get_if<RemoteContext>(&context)) {
    const url::Url* address = caller.remote_address();
    return address && remote->pattern.matches(*address);
  }
  return caller.is_local();
}

// Returns copies, so the result stays valid without the table. An unknown command and one whose
// grants all fail both give an empty list.
std::vector<CommandGrant> matching_grants(const CommandAccessTable& table, std::string_view command,
                                          std::string_view window_label, std::string_view webview_label,
                                          const CallerOrigin& caller) {
  std::vector<CommandGrant> kept;
  const auto entry = table.find(command);
  if (entry == table.end()) return kept;
  for (const CommandGrant& grant : entry->second) {
    if (grant_matches(grant, window_label, webview_label, caller)) kept.push_back(grant);
  }
  return kept;
}

bool any_grant_matches(const CommandAccessTable& table, std::string_view command, std::string_view window_label,
                       std::string_view webview_label, const CallerOrigin& caller) {
  const auto entry = table.find(command);
  if (entry == table.end()) return false;
  return std::any_of(entry->second.begin(), entry->second.end(), [&](const CommandGrant& grant) {
    return grant_matches(grant, window_label, webview_label, caller);
  });
}

}  // namespace

std::string command_not_allowed_text(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

bool grant_matches(const CommandGrant& grant, std::string_view window_label, std::string_view webview_label,
                   const CallerOrigin& caller) {
  // One label is enough: a grant with window label "main" and no webview labels admits every
  // webview in window "main" that passes the context test.
  return context_matches(grant.context, caller) &&
         (any_label_matches(grant.webview_labels, webview_label) || any_label_matches(grant.window_labels, window_label));
}

AccessDecision check_command_access(const CommandAccessTable& allowed, const CommandAccessTable& refused,
                                    std::string_view command, std::string_view window_label,
                                    std::string_view webview_label, const CallerOrigin& caller) {
  // Refusal comes first so that it outweighs an allowing grant for the same caller. A refused
  // entry whose grants do not match this caller has no effect.
  if (any_grant_matches(refused, command, window_label, webview_label, caller)) {
    return AccessRefused{command_not_allowed_text(command)};
  }
  std::vector<CommandGrant> kept = matching_grants(allowed, command, window_label, webview_label, caller);
  // Same text as above, so the page cannot tell a refusal from a missing grant.
  if (kept.empty()) return AccessRefused{command_not_allowed_text(command)};
  return AccessGranted{std::move(kept)};
}

bool command_allowed(const CommandAccessTable& allowed, const CommandAccessTable& refused, std::string_view command,
                     std::string_view window_label, std::string_view webview_label, const CallerOrigin& caller) {
  return !any_grant_matches(refused, command, window_label, webview_label, caller) &&
         any_grant_matches(allowed, command, window_label, webview_label, caller);
}

}  // namespace acl
