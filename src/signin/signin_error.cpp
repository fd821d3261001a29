/*
 * Translates call failures into error kinds, and error kinds into code text.
 */
#include "signin/signin_error.h"

#include <utility>

namespace signin {

SigninError code_error(std::string code) { return {SigninError::Kind::Code, std::move(code)}; }

SigninError signin_error_from(SsoError error) {
  switch (error) {
    case SsoError::Unauthorized:
      return {SigninError::Kind::Refused, {}};
    case SsoError::Unavailable:
      return code_error("unavailable");
    case SsoError::BadResponse:
      return code_error("bad-reply");
  }
  // Reached only by a value outside the enumerators; without a default label, the compiler can
  // warn when a new one lacks a case.
  return code_error("unavailable");
}

std::string_view code_text(const SigninError& error) {
  switch (error.kind) {
    case SigninError::Kind::Busy:
      return "busy";
    case SigninError::Kind::Refused:
      return "refused";
    case SigninError::Kind::NoVault:
      return "no-vault";
    case SigninError::Kind::Code:
      // This view points into `error`, so it must not outlive it; the other kinds return literals.
      return error.code;
  }
  return error.code;
}

}  // namespace signin
