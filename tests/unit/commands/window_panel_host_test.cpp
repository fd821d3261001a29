/*
 * Checks the rule that an address must use https and have the same host as the panel address. A
 * match hands back the parsed address; a failure gives one of three texts supplied by the caller,
 * depending on whether the panel address does not parse, the address does not parse, or the two do
 * not fit together.
 */
#include "commands/window/window_panel_host.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view kPanel = "https://panel.example/app/alerts?standalone=1&sv=1.1.0.15";
constexpr commands::PanelHostTexts kTexts = {"no panel", "bad", "foreign"};

// Folds both outcomes into one string, with a prefix on errors so that they cannot be mistaken for
// an address.
std::string outcome(std::string_view panel, std::string_view address) {
  auto checked = commands::check_panel_host(panel, address, kTexts);
  if (auto* error = std::get_if<commands::CommandError>(&checked)) return "error: " + error->text;
  return std::get<commands::PanelHostMatch>(checked).address.href();
}

TEST(PanelHostRule, HttpsOnThePanelHostOnly) {
  // Port, user information, path and fragment play no part in the comparison, so port 8443 passes,
  // and 443 vanishes only because it is the https default. A trailing dot or a subdomain makes a
  // different host. Text without a scheme, such as "/app/alerts", does not parse and is "bad",
  // while a parsed http address is "foreign".
  const std::pair<std::string_view, std::string> cases[] = {
      {"https://panel.example/game?x=1#f", "https://panel.example/game?x=1#f"},
      {"HTTPS://PANEL.EXAMPLE:8443/Game", "https://panel.example:8443/Game"},
      {"https://panel.example:443", "https://panel.example/"},
      {"https://user:pw@panel.example/", "https://user:pw@panel.example/"},
      // Hosts are compared as the parser serialises them.
      {"https://panel%2Eexample/x", "https://panel.example/x"},
      {"https://PANEL\xEF\xBC\x8E" "example/x", "https://panel.example/x"},  // a full-width dot
      {"https://panel.example./", "error: foreign"},
      {"http://panel.example/", "error: foreign"},
      {"wss://panel.example/", "error: foreign"},
      {"https://sub.panel.example/", "error: foreign"},
      {"https://panel.example.evil/", "error: foreign"},
      {"https://other.example/", "error: foreign"},
      {"not an address", "error: bad"},
      {"--tirsa-signout", "error: bad"},
      {"", "error: bad"},
      {"https://", "error: bad"},
      {"/app/alerts", "error: bad"},
  };
  for (const auto& [address, expected] : cases) EXPECT_EQ(outcome(kPanel, address), expected) << address;
}

TEST(PanelHostRule, PanelAddressThatDoesNotParse) {
  // The address itself would pass, so the error can only come from the panel side.
  EXPECT_EQ(outcome("no address", "https://panel.example/"), "error: no panel");
}

}  // namespace
