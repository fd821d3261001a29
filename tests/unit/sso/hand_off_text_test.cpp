// The hand-off address and its two text helpers.
#include <gtest/gtest.h>

#include <string>

#include "build_settings.h"
#include "signin/session_url.h"

namespace signin {
namespace {

struct TextCase {
  std::string input;
  std::string expected;
};

TEST(NormalizeNextPath, ReducesTargetToOwnOriginPath) {
  const TextCase cases[] = {
      TextCase{"https://app.tirsa.ir/app/alerts?standalone=1&sv=1.1.0.15",
                 "/app/alerts?standalone=1&sv=1.1.0.15"},
      TextCase{"/x/y?z=1", "/x/y?z=1"},
      TextCase{"?a=1", "/?a=1"},
      TextCase{"#top", "/#top"},
      TextCase{"word", "/"},
      TextCase{"", "/"},
      TextCase{"   ", "/"},
      TextCase{"//h/p", "/h/p"},
      TextCase{"https://h///p", "/p"},
      TextCase{"///p", "/p"},
      TextCase{"//", "/"},
      TextCase{"  /x/y  ", "/x/y"},
      TextCase{"\t\n/x\r\n", "/x"},
      TextCase{"\xC2\xA0/x\xE3\x80\x80", "/x"},  // no-break space, ideographic space
      TextCase{"https://user:pw@h:8443/p#f", "/p#f"},
      TextCase{"h:8443?q", "/?q"},
      TextCase{"https://h", "/"},
      TextCase{"https://h?q=1", "/?q=1"},
      TextCase{"https://h/p?u=https://x/y", "/p?u=https://x/y"},
      TextCase{"/a?u=h://x/y", "/y"},
      TextCase{"://", "/"},
      TextCase{"/\xC3\xA9?x#y", "/\xC3\xA9?x#y"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(normalize_next_path(c.input), c.expected) << "input: " << c.input;
}

TEST(PercentEncodeComponent, EncodesEveryByteOutsideTheUnreservedSet) {
  // Hex digits are upper case and multi-byte characters are encoded byte by byte. The case that
  // starts with NUL passes its length, since a plain literal would end at that byte.
  const TextCase cases[] = {
      TextCase{"/app/alerts?standalone=1&sv=1.1.0.15",
                 "%2Fapp%2Falerts%3Fstandalone%3D1%26sv%3D1.1.0.15"},
      TextCase{"a b/\xC3\xA9", "a%20b%2F%C3%A9"},
      TextCase{"", ""},
      TextCase{"AZaz09-._~", "AZaz09-._~"},
      TextCase{"+!*'()%#", "%2B%21%2A%27%28%29%25%23"},
      TextCase{std::string("\x00\x7F\xFF", 3), "%00%7F%FF"},
      TextCase{"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(percent_encode_component(c.input), c.expected);
}

// Both values are encoded, so "+", "/" and "=" in a ticket cannot be read as URL syntax. An empty
// next stays empty here; it is not turned into "/".
TEST(SessionUrl, EncodesTicketAndNextOnTheServerOrigin) {
  const std::string origin = std::string("https://") + build_settings::kPanelHost;
  EXPECT_EQ(session_url("Ab-_.~9", "/app/alerts?standalone=1&sv=1.1.0.15"),
            origin + "/api/sso/session?ticket=Ab-_.~9&next=%2Fapp%2Falerts%3Fstandalone%3D1%26sv%3D1.1.0.15");
  EXPECT_EQ(session_url("a+b/c=", "/"), origin + "/api/sso/session?ticket=a%2Bb%2Fc%3D&next=%2F");
  EXPECT_EQ(session_url("", ""), origin + "/api/sso/session?ticket=&next=");
}

}  // namespace
}  // namespace signin
