/*
 * Judges the status first and reads a body only for 2xx. The answer is held by value, so its
 * destructor ends the request on every return.
 */
#include "signin/sso_response.h"

#include <optional>
#include <string>

namespace signin {

std::variant<nlohmann::json, SsoError> read_json_response(SsoAnswer answer) {
  const long status = answer.status();
  if (status == 401 || status == 403) return SsoError::Unauthorized;
  if (status < 200 || status > 299) return SsoError::Unavailable;
  const std::optional<std::string> body = answer.read_body();
  if (!body) return SsoError::BadResponse;
  // With exceptions off, a parse error comes back as a discarded value, tested next.
  nlohmann::json value = nlohmann::json::parse(*body, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return SsoError::BadResponse;
  return value;
}

}  // namespace signin
