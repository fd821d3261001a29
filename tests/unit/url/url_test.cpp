// The behaviours that the shell and the sign-in rely on, in the parser's own words.
#include "url/url.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* input;
  const char* href;  // nullptr: must fail
  const char* hostname;
  const char* port;
  const char* origin;
};

class UrlCases : public ::testing::TestWithParam<Case> {};

TEST_P(UrlCases, ParsesAndSerialises) {
  const Case& c = GetParam();
  const auto u = url::parse(c.input);
  if (c.href == nullptr) {
    EXPECT_FALSE(u) << u->href();
    return;
  }
  ASSERT_TRUE(u);
  EXPECT_EQ(u->href(), c.href);
  EXPECT_EQ(u->hostname(), c.hostname);
  EXPECT_EQ(u->port(), c.port);
  EXPECT_EQ(u->origin(), c.origin);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlCases,
    ::testing::Values(
        // Scheme and host are lower-cased; the path keeps its case.
        Case{"HTTPS://App.Tirsa.IR/App/Alerts?X=1", "https://app.tirsa.ir/App/Alerts?X=1", "app.tirsa.ir", "",
             "https://app.tirsa.ir"},
        // The default port is dropped, another one kept.
        Case{"https://app.tirsa.ir:443/a", "https://app.tirsa.ir/a", "app.tirsa.ir", "", "https://app.tirsa.ir"},
        Case{"https://app.tirsa.ir:8443/a", "https://app.tirsa.ir:8443/a", "app.tirsa.ir", "8443",
             "https://app.tirsa.ir:8443"},
        Case{"https://app.tirsa.ir:0443/", "https://app.tirsa.ir/", "app.tirsa.ir", "", "https://app.tirsa.ir"},
        // No path serialises with "/"; surrounding spaces and inner newlines go.
        Case{"https://HOST", "https://host/", "host", "", "https://host"},
        Case{"  https://ho\nst/p\t \n", "https://host/p", "host", "", "https://host"},
        // International names in their ASCII form.
        Case{"https://Bücher.example/", "https://xn--bcher-kva.example/", "xn--bcher-kva.example", "",
             "https://xn--bcher-kva.example"},
        Case{"https://%62%C3%BCcher.example/", "https://xn--bcher-kva.example/", "xn--bcher-kva.example", "",
             "https://xn--bcher-kva.example"},
        // Look-alike hosts stay what they are.
        Case{"https://app.tirsa.ir.evil.example/", "https://app.tirsa.ir.evil.example/", "app.tirsa.ir.evil.example",
             "", "https://app.tirsa.ir.evil.example"},
        Case{"https://app.tirsa.ir@evil.example/", "https://app.tirsa.ir@evil.example/", "evil.example", "",
             "https://evil.example"},
        Case{"https://app.tirsa.ir\\@evil.example/", "https://app.tirsa.ir/@evil.example/", "app.tirsa.ir", "",
             "https://app.tirsa.ir"},
        // IPv4 in its number forms, IPv6 compressed.
        Case{"http://0x7f.1/", "http://127.0.0.1/", "127.0.0.1", "", "http://127.0.0.1"},
        Case{"http://[0:0:0:0:0:0:0:1]:8080/", "http://[::1]:8080/", "[::1]", "8080", "http://[::1]:8080"},
        // Opaque origins.
        Case{"file:///etc/hosts", "file:///etc/hosts", "", "", "null"},
        Case{"data:text/plain,hi", "data:text/plain,hi", "", "", "null"},
        Case{"blob:https://app.tirsa.ir/0f6c", "blob:https://app.tirsa.ir/0f6c", "", "", "https://app.tirsa.ir"},
        // Failures.
        Case{"https://", nullptr, "", "", ""}, Case{"https://host:65536/", nullptr, "", "", ""},
        Case{"https://ho st/", nullptr, "", "", ""}, Case{"https://1.2.3.256/", nullptr, "", "", ""},
        Case{"app.tirsa.ir/x", nullptr, "", "", ""}));

TEST(Url, Components) {
  const auto u = url::parse("https://user:pa ss@Host.example:8443/a/./b/../c?q=1#frag");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->href(), "https://user:pa%20ss@host.example:8443/a/c?q=1#frag");
  EXPECT_EQ(u->scheme(), "https");
  EXPECT_EQ(u->protocol(), "https:");
  EXPECT_EQ(u->username(), "user");
  EXPECT_EQ(u->password(), "pa%20ss");
  EXPECT_EQ(u->host(), "host.example:8443");
  EXPECT_EQ(u->port_number(), 8443);
  EXPECT_EQ(u->pathname(), "/a/c");
  EXPECT_EQ(u->search(), "?q=1");
  EXPECT_EQ(u->query(), "q=1");
  EXPECT_EQ(u->hash(), "#frag");
  EXPECT_EQ(u->fragment(), "frag");
  EXPECT_TRUE(u->is_special());
  EXPECT_TRUE(u->has_host());
  EXPECT_FALSE(u->has_opaque_path());
}

TEST(Url, EmptyAndNullQueryAndFragment) {
  const auto empty = url::parse("https://h/?#");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->query(), "");
  EXPECT_EQ(empty->fragment(), "");
  EXPECT_EQ(empty->search(), "");
  EXPECT_EQ(empty->hash(), "");
  const auto none = url::parse("https://h/");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->query());
  EXPECT_FALSE(none->fragment());
  EXPECT_FALSE(none->port_number());
}

TEST(Url, HostPresence) {
  const auto file = url::parse("file:///tmp/x");
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->has_host());
  EXPECT_EQ(file->hostname(), "");
  const auto mail = url::parse("mailto:someone@example.com");
  ASSERT_TRUE(mail);
  EXPECT_FALSE(mail->has_host());
  EXPECT_TRUE(mail->has_opaque_path());
  EXPECT_EQ(mail->pathname(), "someone@example.com");
  EXPECT_FALSE(mail->is_special());
}

TEST(Url, RelativeResolution) {
  const auto base = url::parse("https://app.tirsa.ir/app/alerts?standalone=1#x");
  ASSERT_TRUE(base);
  const struct {
    const char* input;
    const char* href;
  } cases[] = {
      {"../api/sso/session?t=1", "https://app.tirsa.ir/api/sso/session?t=1"},
      {"?y", "https://app.tirsa.ir/app/alerts?y"},
      {"#z", "https://app.tirsa.ir/app/alerts?standalone=1#z"},
      {"", "https://app.tirsa.ir/app/alerts?standalone=1"},
      {"//other.example/p", "https://other.example/p"},
      {"/root", "https://app.tirsa.ir/root"},
  };
  for (const auto& c : cases) {
    const auto u = url::parse(c.input, &*base);
    ASSERT_TRUE(u) << c.input;
    EXPECT_EQ(u->href(), c.href) << c.input;
  }
}

TEST(Url, InvalidUtf8IsReadAsReplacementCharacter) {
  const auto u = url::parse(std::string("https://h/a\xFF\xC3?\xE2\x82#\xF0"));
  ASSERT_TRUE(u);
  EXPECT_EQ(u->href(), "https://h/a%EF%BF%BD%EF%BF%BD?%EF%BF%BD#%EF%BF%BD");
  EXPECT_FALSE(url::parse(std::string("https://h\xFF/")));
}

}  // namespace
