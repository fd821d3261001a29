// How an answer of the server is judged before a call reads its members.
#pragma once

#include <variant>

#include <nlohmann/json.hpp>

#include "signin/sso_client.h"

namespace signin {

// 401/403: Unauthorized, the body unread. 2xx: the body, read within the client's
// request time-out and parsed as one JSON value of any type (white space around it
// allowed); a read failure, an empty body or one that is not JSON is BadResponse.
// Any other status: Unavailable, the body unread. The answer ends here.
std::variant<nlohmann::json, SsoError> read_json_response(SsoAnswer answer);

}  // namespace signin
