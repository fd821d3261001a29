// The session hand-off address, which signs the page in with a ticket and then
// continues to a path of the panel, and its two text helpers.
#pragma once

#include <string>
#include <string_view>

namespace signin {

// signin_base_url() + "/api/sso/session?ticket={}&next={}" with both values
// percent-encoded. Neither value is checked here.
std::string session_url(std::string_view ticket, std::string_view next);

// Keeps A-Z a-z 0-9 - . _ ~ and writes every other byte as %XX (upper-case hex).
std::string percent_encode_component(std::string_view s);

// Reduces an address or path to a path on the server's own origin, beginning with
// exactly one "/": white space trimmed, anything up to the first "://" and then up
// to the first "/", "?" or "#" dropped, and leading "//" collapsed.
std::string normalize_next_path(std::string_view target);

}  // namespace signin
