/*
 * Builds each variable body from a fixed head, one quoted text and a closing brace, so the
 * literals settle the member order. For the ticket a"b the result is {"ticket":"a\"b"}.
 */
#include "signin/sso_requests.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "text/unicode.h"

namespace signin {
namespace {

std::optional<std::string> json_string(std::string_view s) {
  // dump() throws on invalid UTF-8 by default; testing first turns that into an empty result.
  if (!text::is_valid_utf8(s)) return std::nullopt;
  return nlohmann::json(std::string(s)).dump();
}

std::optional<std::string> object_ending_with(std::string_view head, std::string_view value) {
  std::optional<std::string> quoted = json_string(value);
  if (!quoted) return std::nullopt;
  std::string body;
  // The extra byte is for the closing brace.
  body.reserve(head.size() + quoted->size() + 1);
  body.append(head).append(*quoted).push_back('}');
  return body;
}

}  // namespace

std::string ticket_request_body() { return R"({"panel":"teqa-desktop"})"; }

std::optional<std::string> client_session_request_body(std::string_view ticket) {
  return object_ending_with(R"({"ticket":)", ticket);
}

std::optional<std::string> refresh_request_body(std::string_view refresh_token) {
  return object_ending_with(R"({"refreshToken":)", refresh_token);
}

std::optional<std::string> logout_request_body(std::string_view refresh_token) {
  return object_ending_with(R"({"everywhere":true,"refreshToken":)", refresh_token);
}

bool is_header_value(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    // Where char is signed, bytes from 128 up would be negative and fail the test against 32; as
    // unsigned they are accepted.
    const auto b = static_cast<unsigned char>(c);
    return (b < 32 && b != '\t') || b == 127;
  });
}

std::optional<std::string> bearer_header(std::string_view access) {
  // CR and LF are among the bytes refused, so the token cannot break the header line in two.
  if (!is_header_value(access)) return std::nullopt;
  return "Authorization: Bearer " + std::string(access);
}

}  // namespace signin
