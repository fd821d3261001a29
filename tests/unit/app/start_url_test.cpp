#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "panel/panel_address.h"
#include "build_settings.h"

namespace {

const std::string kHost = build_settings::kPanelHost;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST(PanelUrl, IsTheBuiltInAddress) {
  EXPECT_EQ(panel::panel_url(), "https://" + kHost + "/app/alerts?standalone=1&sv=1.1.0.15");
}

TEST(PickStartUrl, TakesOnlyAQualifyingFirstArgument) {
  struct Case {
    std::vector<std::string> args;
    std::string want;  // empty: the panel address
  };
  const Case cases[] = {
      {{"tirsa-alerts"}, ""},
      {{}, ""},
      {{"tirsa-alerts", "https://" + kHost + "/app/other?x=1#f"}, "https://" + kHost + "/app/other?x=1#f"},
      {{"tirsa-alerts", "HTTPS://" + upper(kHost) + "/A"}, "HTTPS://" + upper(kHost) + "/A"},
      {{"tirsa-alerts", "https://" + kHost + ":8443/x"}, "https://" + kHost + ":8443/x"},
      {{"tirsa-alerts", "https://user:pw@" + kHost + "/"}, "https://user:pw@" + kHost + "/"},
      {{"tirsa-alerts", "  https://" + kHost + "/x  "}, "  https://" + kHost + "/x  "},
      {{"tirsa-alerts", "http://" + kHost + "/app/alerts"}, ""},
      {{"tirsa-alerts", "wss://" + kHost + "/"}, ""},
      {{"tirsa-alerts", "https://sub." + kHost + "/"}, ""},
      {{"tirsa-alerts", "https://" + kHost + ".evil.example/"}, ""},
      {{"tirsa-alerts", "https://example.org/"}, ""},
      {{"tirsa-alerts", "https://"}, ""},
      {{"tirsa-alerts", "--verbose", "https://" + kHost + "/x"}, ""},
      {{"tirsa-alerts", "notes.txt", "https://" + kHost + "/x"}, ""},
      {{"tirsa-alerts", ""}, ""},
  };
  for (const auto& c : cases) {
    const std::string want = c.want.empty() ? panel::panel_url() : c.want;
    EXPECT_EQ(panel::pick_start_url(c.args), want) << (c.args.size() > 1 ? c.args[1] : "(none)");
  }
}

}  // namespace
