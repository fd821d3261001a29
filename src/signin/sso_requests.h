// The request bodies and header values of the single-sign-on calls, byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace signin {

// Compact JSON objects with their members in ascending key order. None when a
// text is not valid UTF-8 and so cannot be a JSON string.
std::string ticket_request_body();                                          // {"panel":"teqa-desktop"}
std::optional<std::string> client_session_request_body(std::string_view ticket);  // {"ticket":...}
std::optional<std::string> refresh_request_body(std::string_view refresh_token);  // {"refreshToken":...}
std::optional<std::string> logout_request_body(std::string_view refresh_token);   // {"everywhere":true,"refreshToken":...}

// True when `value` may stand in a header line: no byte below 32 other than tab,
// and no byte 127.
bool is_header_value(std::string_view value);

// The "Authorization: Bearer {}" line for `access`, or none when the token cannot
// be part of a header value.
std::optional<std::string> bearer_header(std::string_view access);

}  // namespace signin
