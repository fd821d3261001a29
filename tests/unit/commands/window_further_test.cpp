/*
 * Covers the steps that open a further window: reading the arguments, cleaning the label, choosing
 * the title, limiting the size and putting the settings together. The label and the address reach
 * further_window_settings as parameters of their own, apart from the arguments read from the
 * payload. The panel address is passed as well, because the new window's page script is built from
 * it.
 */
#include "commands/window/window_further.h"

#include <gtest/gtest.h>

#include "panel/panel_address.h"
#include "panel/panel_init_script.h"

namespace {

using nlohmann::json;

TEST(FurtherWindow, LabelKeepsAsciiLettersDigitsUnderscoreAndHyphen) {
  const std::string sixty(60, 'a');
  // Characters outside the allowed set are dropped one by one, not replaced, and the fallback name
  // is used only if nothing remains: "é.ü-" still leaves "-". The limit of 48 counts kept
  // characters, not input. In the last row 47 letters are kept, the accented one is skipped, c is
  // the 48th and d is no longer taken.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "tirsa-game"},
      {"", "tirsa-game"},
      {"...//:: ", "tirsa-game"},
      {"éàü", "tirsa-game"},        // letters outside ASCII only
      {"é.ü-", "-"},
      {"ab c/d:e.f", "abcdef"},
      {sixty, std::string(48, 'a')},
      {"tirsa-vorla-Ëx1_ü-2", "tirsa-vorla-x1_-2"},
      {"private-٣x", "private-x"},   // an Arabic-Indic digit is not an ASCII digit
      {"main", "main"},
      {"tirsa-vorla-a\nb\t", "tirsa-vorla-ab"},
      // The 48th kept character ends the walk.
      {std::string(47, 'b') + "é" + "cd", std::string(47, 'b') + "c"},
  };
  for (const auto& [label, cleaned] : cases) {
    EXPECT_EQ(commands::clean_window_label(label), cleaned) << label.value_or("(absent)");
  }
}

TEST(FurtherWindow, TitleDefaultsToThePlatformName) {
  EXPECT_EQ(commands::default_window_title(std::nullopt), "\xd8\xaa\xdb\x8c\xd8\xb1\xd8\xb3\xd8\xa7");
  // Size counts bytes: the title is five characters of two UTF-8 bytes each.
  EXPECT_EQ(commands::default_window_title(std::nullopt).size(), 10u);
  // Only an absent title gets the default; an empty one was given on purpose by the caller's
  // payload and stays empty.
  EXPECT_EQ(commands::default_window_title(std::string()), "");
  EXPECT_EQ(commands::default_window_title(std::string("Game")), "Game");
}

TEST(FurtherWindow, SizeDefaultsAndLimits) {
  struct Case {
    std::optional<double> width, height;
    std::pair<double, double> size;
  };
  // The lower bounds are 480 by 360 and the upper ones 7680 by 4320, applied to each side
  // separately. 200 by 5000 therefore becomes 480 by 4320, and 479.5 is raised to 480, while
  // 1000.5 keeps its fraction.
  const Case cases[] = {
      {std::nullopt, std::nullopt, {1280, 800}},
      {200, 5000, {480, 4320}},
      {479.5, 359.5, {480, 360}},
      {10000, 100, {7680, 360}},
      {1000.5, 700.5, {1000.5, 700.5}},
  };
  for (const auto& c : cases) EXPECT_EQ(commands::further_window_size(c.width, c.height), c.size);
}

std::string arg_error(const bridge::Payload& payload) {
  auto read = commands::read_open_window_args(payload);
  if (auto* error = std::get_if<bridge::ArgError>(&read)) return error->text;
  return "(read)";
}

TEST(FurtherWindow, ArgumentsAreReadInOrder) {
  const std::string prefix = "invalid args `";
  // The keys are read as url, width, height, label, title, and the first bad one is reported. The
  // rows with several bad values fix that order: width is named before label, and label before
  // title.
  const std::pair<json, std::string> cases[] = {
      {json::object(), "url` for command `tirsa_open_window`: command tirsa_open_window missing required key url"},
      {json{{"url", 1}, {"width", "x"}},
       "url` for command `tirsa_open_window`: invalid type: integer `1`, expected a string"},
      {json{{"url", "x"}, {"width", "x"}, {"label", 1}},
       "width` for command `tirsa_open_window`: invalid type: string \"x\", expected f64"},
      {json{{"url", "x"}, {"height", json::array()}},
       "height` for command `tirsa_open_window`: invalid type: sequence, expected f64"},
      {json{{"url", "x"}, {"label", 7}, {"title", 8}},
       "label` for command `tirsa_open_window`: invalid type: integer `7`, expected a string"},
      {json{{"url", "x"}, {"title", false}},
       "title` for command `tirsa_open_window`: invalid type: boolean `false`, expected a string"},
  };
  // The expected texts leave out their common start, which is put back here.
  for (const auto& [payload, text] : cases) EXPECT_EQ(arg_error(payload), prefix + text) << payload.dump();
}

TEST(FurtherWindow, SettingsOfANewWindow) {
  // Each value tests one rule: the width of 200 is raised to 480, the null height falls back to
  // 800, and the empty title is kept. The url must not show up in the settings, since the address
  // passed below is the one that counts.
  auto read = commands::read_open_window_args(
      json{{"url", "ignored"}, {"width", 200}, {"height", nullptr}, {"label", nullptr}, {"title", ""}});
  ASSERT_TRUE(std::holds_alternative<commands::OpenWindowArgs>(read));
  const auto& args = std::get<commands::OpenWindowArgs>(read);
  const auto settings = commands::further_window_settings(args, "tirsa-vorla-x", "https://host.example/page",
                                                          "https://host.example/app?x=1");
  EXPECT_EQ(settings.label, "tirsa-vorla-x");
  EXPECT_EQ(std::get<std::string>(settings.address), "https://host.example/page");
  EXPECT_EQ(settings.title, "");
  EXPECT_EQ(settings.width, 480);
  EXPECT_EQ(settings.height, 800);
  EXPECT_EQ(settings.min_size, std::nullopt);
  EXPECT_FALSE(settings.maximized);
  EXPECT_TRUE(settings.visible);
  EXPECT_TRUE(settings.focused);
  // An assertion that stops the test, because the next lines index the first script.
  ASSERT_EQ(settings.page_scripts.size(), 1u);
  EXPECT_EQ(settings.page_scripts[0], panel::panel_init_script("https://host.example/app?x=1"));
  // rfind with position 0 is a test for a prefix. The assignment has to be the first line, so that
  // the variable is set before the rest of the script runs.
  EXPECT_EQ(settings.page_scripts[0].rfind("window.__QX_PANEL_URL=\"https://host.example/app?x=1\";\n", 0), 0u);
}

}  // namespace
