#include "app/permission_decision.h"

#include "app/main_window_url.h"
#include "url/url.h"

namespace app {

std::optional<std::string> permission_host_of(std::string_view start_url) {
  const auto target = main_window_url(start_url);
  const url::Url* remote = target ? std::get_if<url::Url>(&*target) : nullptr;
  if (!remote || !remote->has_host()) return std::nullopt;
  return std::string(remote->hostname());
}

PermissionDecision permission_decision(std::optional<std::string_view> current_uri,
                                       const std::optional<std::string>& permission_host,
                                       PermissionKind kind) {
  if (!current_uri) return PermissionDecision::Deny;
  const auto page = url::parse(*current_uri);
  if (!page || !page->has_host() || !permission_host) return PermissionDecision::Deny;
  // Only a secure page of the permission host gets the device: a plain-http page
  // on the same name could be anyone on the network path.
  if (page->scheme() != "https") return PermissionDecision::Deny;
  if (page->hostname() != *permission_host) return PermissionDecision::Deny;
  switch (kind) {
    case PermissionKind::Geolocation:
    case PermissionKind::UserMedia:
      return PermissionDecision::Allow;
    case PermissionKind::Other:
      break;
  }
  return PermissionDecision::Deny;
}

}  // namespace app
