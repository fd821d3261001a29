// The main window's answer to a page's permission request.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

enum class PermissionKind { Geolocation, UserMedia, Other };
enum class PermissionDecision { Allow, Deny };

// The host of `start_url` when window main loads it as a remote address with a
// host (see main_window_url): the only host whose pages may be granted anything.
// Nothing for a start address that loads the built-in page.
std::optional<std::string> permission_host_of(std::string_view start_url);

// Allows geolocation and camera/microphone requests from a page whose current
// top-level address is https on exactly the permission host; denies everything
// else, and every address that is missing, does not parse or has no host.
PermissionDecision permission_decision(std::optional<std::string_view> current_uri,
                                       const std::optional<std::string>& permission_host,
                                       PermissionKind kind);

}  // namespace app
