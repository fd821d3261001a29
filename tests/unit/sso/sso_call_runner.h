// Runs one of the three answer-reading single-sign-on calls by kind, so that the
// rules they share can be tested as one table.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "signin/sso_calls.h"

namespace signin::testing {

enum class Call { Ticket, ClientSession, Refresh };

inline const char* call_path(Call call) {
  switch (call) {
    case Call::Ticket:
      return "/api/sso/ticket";
    case Call::ClientSession:
      return "/api/sso/client-session";
    case Call::Refresh:
      return "/api/auth/refresh";
  }
  return "";
}

// A reply body that the call accepts.
inline nlohmann::json valid_reply(Call call) {
  switch (call) {
    case Call::Ticket:
      return {{"ticket", "T-0123456789abcd"}};
    case Call::ClientSession:
      return {{"user", {{"id", "u-7"}}}, {"token", "at"}, {"refreshToken", "R-0123456789abcd"}};
    case Call::Refresh:
      return {{"token", "at2"}, {"refreshToken", "R-fedcba9876543210"}};
  }
  return {};
}

// The call's error, or none when it succeeded.
inline std::optional<SsoError> run_call(SsoClient& client, Call call) {
  const auto error_of = [](const auto& result) -> std::optional<SsoError> {
    if (const auto* e = std::get_if<SsoError>(&result)) return *e;
    return std::nullopt;
  };
  switch (call) {
    case Call::Ticket:
      return error_of(mint_ticket(client, "access-token"));
    case Call::ClientSession:
      return error_of(client_session(client, "T-0123456789abcd"));
    case Call::Refresh:
      return error_of(refresh_session(client, "R-0123456789abcd"));
  }
  return SsoError::Unavailable;
}

inline std::ostream& operator<<(std::ostream& os, Call call) { return os << call_path(call); }

inline std::ostream& operator<<(std::ostream& os, SsoError e) {
  switch (e) {
    case SsoError::Unauthorized:
      return os << "Unauthorized";
    case SsoError::Unavailable:
      return os << "Unavailable";
    case SsoError::BadResponse:
      return os << "BadResponse";
  }
  return os;
}

}  // namespace signin::testing

namespace signin {
// Lets gtest print SsoError values found in namespace signin.
inline void PrintTo(SsoError e, std::ostream* os) { testing::operator<<(*os, e); }
}  // namespace signin
