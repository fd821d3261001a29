/*
 * Runs commands::is_own_page_address over a table of window labels and page addresses, each with
 * its expected verdict. The addresses are built from build_settings::kPanelHost, so the table
 * follows the host the build is set to. A row is accepted only when the label is exactly "main"
 * and the address is https on that very host; port, user info, path and the host's letter case
 * make no difference, while a subdomain or a missing address is refused.
 */
#include "commands/own_page.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "build_settings.h"

namespace {

TEST(OwnPage, MainWindowOnAnHttpsPageOfThePanelHost) {
  const std::string host = build_settings::kPanelHost;
  std::string upper = host;
  // toupper takes only unsigned char values and EOF, so a negative char has to be cast first.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    std::string label;
    std::optional<std::string> address;
    bool own;
  };
  const Case cases[] = {
      {"main", "https://" + host + "/app/alerts?standalone=1&sv=1.1.0.15", true},
      {"main", "https://" + host + "/app/other/page", true},
      {"main", "https://" + host + "/api/sso/session?ticket=t&next=%2Fapp", true},
      {"main", "https://" + host + ":8443/x", true},
      {"main", "https://user:pw@" + host + "/", true},
      {"main", "https://" + upper + "/app/alerts", true},
      {"main", "http://" + host + "/app/alerts", false},
      {"main", "tirsa://localhost/index.html", false},
      {"main", "file:///tmp/index.html", false},
      {"main", "about:blank", false},
      {"main", "https://sub." + host + "/", false},
      {"main", "https://other.example/", false},
      {"main", std::nullopt, false},
      {"main", "https://", false},
      {"tirsa-gate", "https://" + host + "/app/alerts", false},
      {"Main", "https://" + host + "/app/alerts", false},
      {"main ", "https://" + host + "/app/alerts", false},
  };
  for (const auto& c : cases) {
    std::optional<std::string_view> address;
    // The view borrows from the table row, which outlives the call; nullopt stays nullopt.
    if (c.address) address = *c.address;
    EXPECT_EQ(commands::is_own_page_address(c.label, address), c.own)
        << c.label << " " << c.address.value_or("(none)");
  }
}

}  // namespace
