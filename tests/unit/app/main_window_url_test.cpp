#include "app/main_window_url.h"

#include <gtest/gtest.h>

namespace {

TEST(MainWindowUrl, RemoteWhenItBeginsWithHttp) {
  struct Case {
    const char* address;
    const char* remote_href;  // nullptr: the built-in page
  };
  const Case cases[] = {
      {"https://app.example/app/alerts?standalone=1", "https://app.example/app/alerts?standalone=1"},
      {"HTTPS://APP.EXAMPLE/x", "https://app.example/x"},  // a scheme in capitals is still remote
      {"hTtP://app.example/", "http://app.example/"},
      {"http://app.example", "http://app.example/"},
      {"httpx://host/p", "httpx://host/p"},
      {"ftp://host/", nullptr},
      {"htt", nullptr},
      {"", nullptr},
      {"tirsa://localhost/index.html", nullptr},
      // Read as the parser reads it: leading blanks and controls, and tabs and
      // newlines anywhere, are not part of the scheme.
      {" https://app.example/app/alerts", "https://app.example/app/alerts"},
      {"\thttps://app.example/x", "https://app.example/x"},
      {"\x01https://app.example/x", "https://app.example/x"},
      {"\x01 \x1f HTTPS://app.example/x", "https://app.example/x"},
      {"ht\ttps://app.example/x", "https://app.example/x"},
      {" ftp://host/", nullptr},
      {"\x01tirsa://localhost/index.html", nullptr},
  };
  for (const auto& c : cases) {
    const auto got = app::main_window_url(c.address);
    ASSERT_TRUE(got) << c.address;
    if (c.remote_href) {
      ASSERT_TRUE(std::holds_alternative<url::Url>(*got)) << c.address;
      EXPECT_EQ(std::get<url::Url>(*got).href(), c.remote_href);
    } else {
      ASSERT_TRUE(std::holds_alternative<app::BuiltInPage>(*got)) << c.address;
      EXPECT_EQ(std::get<app::BuiltInPage>(*got).path, "index.html");
    }
  }
}

TEST(MainWindowUrl, AnHttpAddressThatDoesNotParseIsRefused) {
  EXPECT_FALSE(app::main_window_url("https://"));
  EXPECT_FALSE(app::main_window_url("http://exa mple.com/"));
  EXPECT_FALSE(app::main_window_url("http"));
  EXPECT_FALSE(app::main_window_url(" https://"));
  EXPECT_FALSE(app::main_window_url("\x01http://exa mple.com/"));
  EXPECT_FALSE(app::main_window_url("\th\nttp"));
}

}  // namespace
