// How a shared-record operation fails, and the code text that reaches the page or
// the command line.
#pragma once

#include <string>
#include <string_view>

#include "signin/sso_client.h"

namespace signin {

struct SigninError {
  enum class Kind {
    Busy,     // "busy": the device lock was not obtained
    Refused,  // "refused": the server answered 401 or 403
    NoVault,  // "no-vault": the secret store failed, or the session makes no valid record
    Code,     // `code`: "unavailable", "bad-reply", "bad-token" or "bad-ticket"
  };
  Kind kind;
  std::string code;  // only for Kind::Code
};

SigninError code_error(std::string code);

// Unauthorized -> Refused, Unavailable -> "unavailable", BadResponse -> "bad-reply".
SigninError signin_error_from(SsoError error);

std::string_view code_text(const SigninError& error);

}  // namespace signin
