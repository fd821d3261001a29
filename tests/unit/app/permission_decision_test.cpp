#include "app/permission_decision.h"

#include <gtest/gtest.h>

namespace {

using app::PermissionDecision;
using app::PermissionKind;

TEST(PermissionHost, HostOfTheStartAddress) {
  EXPECT_EQ(app::permission_host_of("https://App.Example:8443/x"), "app.example");
  EXPECT_EQ(app::permission_host_of("https://[::1]/"), "[::1]");
  EXPECT_EQ(app::permission_host_of("not a url"), std::nullopt);
  EXPECT_EQ(app::permission_host_of("https://"), std::nullopt);
  // No permission for a start address that loads the built-in page.
  EXPECT_EQ(app::permission_host_of("ftp://app.example/"), std::nullopt);
}

TEST(PermissionHost, LeadingBlanksAndControlsAreNotPartOfTheAddress) {
  for (const char* start_url : {" https://app.example/x", "\thttps://app.example/x", "\x01https://app.example/x",
                                "\x01\x02 HTTPS://App.Example/x"}) {
    EXPECT_EQ(app::permission_host_of(start_url), "app.example") << start_url;
  }
}

TEST(PermissionDecision, TheDecisionTable) {
  struct Case {
    std::optional<std::string_view> uri;
    std::optional<std::string> host;
    PermissionKind kind;
    PermissionDecision want;
  };
  const std::optional<std::string> panel = "app.example";
  const auto G = PermissionKind::Geolocation, M = PermissionKind::UserMedia,
             O = PermissionKind::Other;
  const auto allow = PermissionDecision::Allow, deny = PermissionDecision::Deny;
  const Case cases[] = {
      {std::nullopt, panel, G, deny},                          // no current address
      {"not a url", panel, G, deny},                           // does not parse
      {"mailto:someone@app.example", panel, G, deny},          // no host
      {"https://app.example/app/alerts", std::nullopt, G, deny},  // no permission host
      {"https://other.example/", panel, G, deny},              // another host
      {"https://sub.app.example/", panel, M, deny},
      {"https://app.example.evil/", panel, M, deny},
      {"https://app.example/app/alerts", panel, G, allow},
      {"https://APP.example:8443/x?y", panel, M, allow},       // port not compared
      {"https://app.example/", panel, O, deny},                // notifications and the rest
      {"http://app.example/", panel, G, deny},                 // only https pages get devices
      {"tirsa://app.example/index.html", panel, M, deny},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::permission_decision(c.uri, c.host, c.kind), c.want)
        << c.uri.value_or("(none)") << " kind " << static_cast<int>(c.kind);
  }
}

}  // namespace
