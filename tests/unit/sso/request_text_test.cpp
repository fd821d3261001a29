// Request bodies and the header-value rule of the single-sign-on calls.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "signin/sso_requests.h"

namespace signin {
namespace {

// The body takes no input: the access token that the ticket call needs travels in the
// Authorization header instead.
TEST(RequestBodies, TicketBodyIsFixed) { EXPECT_EQ(ticket_request_body(), R"({"panel":"teqa-desktop"})"); }

// Failures name the case, never the token-like text it holds.
struct BodyCase {
  const char* name;
  std::string value;
  // Includes the surrounding quotes, so the tests can paste it straight after the key.
  std::string encoded;  // the value as it appears in the body
};

TEST(RequestBodies, TextBodiesAreCompactWithKeysInAscendingOrder) {
  const BodyCase cases[] = {BodyCase{"token alphabet", "abcDEF0123456789+/=-._~", R"("abcDEF0123456789+/=-._~")"},
                      BodyCase{"empty", "", R"("")"},
                      BodyCase{"surrounding spaces", "  spaced  ", R"("  spaced  ")"},
                      BodyCase{"quote and backslash", "q\"b\\s", R"("q\"b\\s")"},
                      BodyCase{"control bytes", "\n\t\x01\x1F", R"("\n\t\u0001\u001f")"},
                      BodyCase{"non-ASCII and DEL", "\xC3\xA9/\x7F", "\"\xC3\xA9/\x7F\""},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The functions return an optional, and an empty one never equals a string, so a missing body
    // fails here as well.
    EXPECT_TRUE(client_session_request_body(c.value) == R"({"ticket":)" + c.encoded + "}");
    EXPECT_TRUE(refresh_request_body(c.value) == R"({"refreshToken":)" + c.encoded + "}");
    EXPECT_TRUE(logout_request_body(c.value) == R"({"everywhere":true,"refreshToken":)" + c.encoded + "}");
  }
}

TEST(RequestBodies, TextThatIsNotUtf8MakesNoBody) {
  // Three ways to break UTF-8: a byte that never occurs in it, a lead byte without its
  // continuation, and an encoded surrogate (U+D800).
  for (const std::string bad : {"\xFF", "ab\xC3", "\xED\xA0\x80"}) {
    EXPECT_EQ(client_session_request_body(bad), std::nullopt);
    EXPECT_EQ(refresh_request_body(bad), std::nullopt);
    EXPECT_EQ(logout_request_body(bad), std::nullopt);
  }
}

struct HeaderCase {
  const char* name;
  std::string value;
  bool allowed;
};

// Refused are bytes 0 to 31 except tab (9), and 127. Bytes from 128 up are allowed even where they
// are not valid UTF-8, unlike in the request bodies.
TEST(HeaderValue, RefusesControlBytesButTab) {
  const HeaderCase cases[] = {HeaderCase{"empty", "", true},
                      HeaderCase{"token", "eyJhbGciOi.J9.x-_", true},
                      HeaderCase{"surrounding spaces", "  spaced  ", true},
                      HeaderCase{"tab", "a\tb", true},
                      HeaderCase{"bytes above 127", "\xC3\xA9\x80\xFF", true},
                      HeaderCase{"space and punctuation", "~ !", true},
                      HeaderCase{"trailing line feed", "tok\n", false},
                      HeaderCase{"trailing carriage return", "tok\r", false},
                      HeaderCase{"header injection", "a\r\nX-Injected: 1", false},
                      HeaderCase{"NUL", std::string("a\0b", 3), false},
                      HeaderCase{"byte 1", "\x01", false},
                      HeaderCase{"byte 31", "\x1F", false},
                      HeaderCase{"DEL", "a\x7F", false},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // bearer_header has to agree with is_header_value: an allowed value is put in unchanged, with
    // its outer spaces, and a refused one gives no header at all.
    EXPECT_EQ(is_header_value(c.value), c.allowed);
    if (c.allowed) {
      EXPECT_TRUE(bearer_header(c.value) == "Authorization: Bearer " + c.value);
    } else {
      EXPECT_FALSE(bearer_header(c.value).has_value());
    }
  }
}

}  // namespace
}  // namespace signin
