// The four single-sign-on calls to the platform's application server. Each is
// one blocking request on the given client; none keeps state or retries.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "signin/sso_client.h"

namespace signin {

struct ClientSession {
  std::string user_id;
  std::string token;
  std::string refresh_token;
};

struct RefreshedTokens {
  std::string token;
  std::string refresh_token;
};

// POST /api/sso/ticket with "Authorization: Bearer <access>": a one-time ticket
// (a string of at least 16 bytes). An access token that cannot be a header value
// is never sent: Unavailable.
std::variant<std::string, SsoError> mint_ticket(SsoClient& client, std::string_view access);

// POST /api/sso/client-session: the device session that the ticket opens.
std::variant<ClientSession, SsoError> client_session(SsoClient& client, std::string_view ticket);

// POST /api/auth/refresh: a new access token and the rotated refresh token.
std::variant<RefreshedTokens, SsoError> refresh_session(SsoClient& client,
                                                        std::string_view refresh_token);

// POST /api/auth/logout for every session of the refresh token. The outcome is
// not looked at: the call never fails.
void logout_session(SsoClient& client, std::string_view refresh_token);

}  // namespace signin
