/*
 * Puts the three calls that return data through one path: build the body, let request_json send it
 * and judge the answer, then pick the needed string members out of the JSON. The first failure
 * ends the call with its SsoError. Results are copies, because the parsed JSON is gone once the
 * call returns. logout_session stands apart: it posts directly and drops the answer.
 */
#include "signin/sso_calls.h"

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "signin/sso_requests.h"
#include "signin/sso_response.h"

namespace signin {
namespace {

using nlohmann::json;

constexpr std::size_t kMinTicketBytes = 16;

// The JSON answer of one request, or why there is none.
std::variant<json, SsoError> request_json(SsoClient& client, std::string_view path,
                                          const std::vector<std::string>& extra_headers,
                                          const std::optional<std::string>& body) {
  // The body builders give none for text that is not valid UTF-8; nothing is sent then, and the
  // caller sees the same error as for a lost connection.
  if (!body) return SsoError::Unavailable;
  std::optional<SsoAnswer> answer = client.post(path, extra_headers, *body);
  if (!answer) return SsoError::Unavailable;
  // Moving the answer hands over its request too, so the transfer has ended by the time this
  // returns.
  return read_json_response(std::move(*answer));
}

// The member `key` of a top-level object when it is a JSON string.
const std::string* string_member(const json& value, const char* key) {
  // read_json_response passes on JSON of any type, so an array, a number or null can arrive here.
  if (!value.is_object()) return nullptr;
  const auto it = value.find(key);
  if (it == value.end() || !it->is_string()) return nullptr;
  // Points into `value`: usable only while that JSON lives unchanged.
  return it->get_ptr<const std::string*>();
}

}  // namespace

std::variant<std::string, SsoError> mint_ticket(SsoClient& client, std::string_view access) {
  const std::optional<std::string> authorization = bearer_header(access);
  // Tested before sending, since SsoClient::post expects header lines that are already checked.
  if (!authorization) return SsoError::Unavailable;
  auto answer = request_json(client, "/api/sso/ticket", {*authorization}, ticket_request_body());
  if (auto* error = std::get_if<SsoError>(&answer)) return *error;
  const std::string* ticket = string_member(std::get<json>(answer), "ticket");
  // Only the length is judged: a string of 15 bytes is BadResponse, one of 16 passes.
  if (ticket == nullptr || ticket->size() < kMinTicketBytes) return SsoError::BadResponse;
  return *ticket;
}

std::variant<ClientSession, SsoError> client_session(SsoClient& client, std::string_view ticket) {
  auto answer = request_json(client, "/api/sso/client-session", {},
                             client_session_request_body(ticket));
  if (auto* error = std::get_if<SsoError>(&answer)) return *error;
  const json& value = std::get<json>(answer);
  const std::string* user_id = nullptr;
  if (value.is_object()) {
    // The id sits one level down: {"user":{"id":"u1"}} gives "u1". A missing or non-object "user"
    // leaves the pointer null, which the test below turns into BadResponse.
    if (const auto user = value.find("user"); user != value.end())
      user_id = string_member(*user, "id");
  }
  const std::string* token = string_member(value, "token");
  const std::string* refresh_token = string_member(value, "refreshToken");
  if (user_id == nullptr || user_id->empty() || token == nullptr || refresh_token == nullptr)
    return SsoError::BadResponse;
  return ClientSession{*user_id, *token, *refresh_token};
}

std::variant<RefreshedTokens, SsoError> refresh_session(SsoClient& client,
                                                        std::string_view refresh_token) {
  auto answer = request_json(client, "/api/auth/refresh", {}, refresh_request_body(refresh_token));
  if (auto* error = std::get_if<SsoError>(&answer)) return *error;
  const json& value = std::get<json>(answer);
  const std::string* token = string_member(value, "token");
  const std::string* rotated = string_member(value, "refreshToken");
  // Presence and type are all that is tested here; the start-up hand-off checks the new refresh
  // token's form through new_shared_record before storing it.
  if (token == nullptr || rotated == nullptr) return SsoError::BadResponse;
  return RefreshedTokens{*token, *rotated};
}

void logout_session(SsoClient& client, std::string_view refresh_token) {
  const std::optional<std::string> body = logout_request_body(refresh_token);
  if (!body) return;
  // The answer, if any, ends unread when it goes out of scope.
  client.post("/api/auth/logout", {}, *body);
}

}  // namespace signin
