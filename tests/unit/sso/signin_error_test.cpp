// Error codes of the shared-record operations.
#include <gtest/gtest.h>

#include <string>

#include "signin/signin_error.h"

namespace signin {
namespace {

// Three kinds have a fixed text and leave the second member empty; errors made by code_error give
// back the text they were made with.
TEST(SigninError, CodeTexts) {
  struct Case {
    SigninError error;
    std::string text;
  };
  const Case cases[] = {
      {{SigninError::Kind::Busy, {}}, "busy"},
      {{SigninError::Kind::Refused, {}}, "refused"},
      {{SigninError::Kind::NoVault, {}}, "no-vault"},
      {code_error("unavailable"), "unavailable"},
      {code_error("bad-reply"), "bad-reply"},
      {code_error("bad-token"), "bad-token"},
      {code_error("bad-ticket"), "bad-ticket"},
  };
  for (const Case& c : cases) EXPECT_EQ(code_text(c.error), c.text);
}

// Only Unauthorized becomes a kind of its own. The other two share Kind::Code and differ only in
// their text, so both kind and text are checked for each row.
TEST(SigninError, FromSingleSignOnError) {
  struct Case {
    SsoError from;
    SigninError::Kind kind;
    std::string text;
  };
  const Case cases[] = {
      {SsoError::Unauthorized, SigninError::Kind::Refused, "refused"},
      {SsoError::Unavailable, SigninError::Kind::Code, "unavailable"},
      {SsoError::BadResponse, SigninError::Kind::Code, "bad-reply"},
  };
  for (const Case& c : cases) {
    const SigninError e = signin_error_from(c.from);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(code_text(e), c.text);
  }
}

}  // namespace
}  // namespace signin
