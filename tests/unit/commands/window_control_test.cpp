/*
 * Pins down how a window control command is taken apart: the payload into arguments, the operation
 * name into an enum value, and two optional sizes into a usable pair. These are separate functions
 * with separate duties. Reading accepts any string as op, so "Size" is read without error there
 * and is turned down only by the name match. Sizes are likewise read as plain numbers and limited
 * in a later step.
 */
#include "commands/window/window_control.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using nlohmann::json;

TEST(WindowCtl, OpsAreMatchedExactly) {
  // The near misses show that there is no case folding, trimming or prefix match: "Size", "size "
  // with a trailing space and "frame" all give no operation.
  const std::pair<const char*, std::optional<commands::WindowCtlOp>> cases[] = {
      {"size", commands::WindowCtlOp::Size},
      {"close", commands::WindowCtlOp::Close},
      {"front", commands::WindowCtlOp::Front},
      {"framed", commands::WindowCtlOp::Framed},
      {"frameless", commands::WindowCtlOp::Frameless},
      {"maximize", commands::WindowCtlOp::Maximize},
      {"fullscreen", commands::WindowCtlOp::Fullscreen},
      {"Size", std::nullopt},
      {"", std::nullopt},
      {"size ", std::nullopt},
      {"maximise", std::nullopt},
      {"unmaximize", std::nullopt},
      {"frame", std::nullopt},
  };
  for (const auto& [name, op] : cases) {
    EXPECT_EQ(commands::parse_window_ctl_op(name), op) << '"' << name << '"';
  }
}

TEST(WindowCtl, SizeDefaultsAndLimits) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::optional<double> width, height;
    std::pair<double, double> size;
  };
  // Each side is handled by itself. An absent one takes its default, 1280 or 800; a given one is
  // limited to 320..7680 or 240..4320, bounds included, with fractions kept. So -5 by 0 becomes
  // 320 by 240, and infinity by minus infinity becomes 7680 by 240.
  const Case cases[] = {
      {std::nullopt, std::nullopt, {1280, 800}},
      {100, 100, {320, 240}},
      {10000, 10000, {7680, 4320}},
      {1000.5, 600.25, {1000.5, 600.25}},
      {320, 240, {320, 240}},
      {7680, 4320, {7680, 4320}},
      {-5, 0, {320, 240}},
      {inf, -inf, {7680, 240}},
      {std::nullopt, 300, {1280, 300}},
      {900, std::nullopt, {900, 800}},
  };
  for (const auto& c : cases) {
    // The -1 only marks an absent side in the failure message.
    EXPECT_EQ(commands::window_ctl_size(c.width, c.height), c.size)
        << c.width.value_or(-1) << " x " << c.height.value_or(-1);
  }
}

// Gives the error text, or a marker that matches none of the expected texts, so a payload that is
// read by mistake shows up as a failed comparison.
std::string arg_error(const bridge::Payload& payload) {
  auto read = commands::read_window_ctl_args(payload);
  if (auto* error = std::get_if<bridge::ArgError>(&read)) return error->text;
  return "(read)";
}

TEST(WindowCtl, ArgumentsAreReadInOrderAndTheFirstBadOneIsReported) {
  // The order is op, width, height, and reading stops at the first failure: with op 5 and width
  // "800" both wrong, only op is named. Keys are case-sensitive, so "Op" counts as missing, and a
  // bytes payload already fails at op.
  const std::pair<bridge::Payload, std::string> cases[] = {
      {json::object(),
       "invalid args `op` for command `tirsa_window_ctl`: command tirsa_window_ctl missing required key op"},
      {json{{"Op", "size"}},
       "invalid args `op` for command `tirsa_window_ctl`: command tirsa_window_ctl missing required key op"},
      {json{{"op", nullptr}}, "invalid args `op` for command `tirsa_window_ctl`: invalid type: null, expected a string"},
      // A width that no op would use still fails the command.
      {json{{"op", "close"}, {"width", "800"}},
       "invalid args `width` for command `tirsa_window_ctl`: invalid type: string \"800\", expected f64"},
      {json{{"op", 5}, {"width", "800"}},
       "invalid args `op` for command `tirsa_window_ctl`: invalid type: integer `5`, expected a string"},
      {json{{"op", "size"}, {"width", 1}, {"height", true}},
       "invalid args `height` for command `tirsa_window_ctl`: invalid type: boolean `true`, expected f64"},
      {std::vector<uint8_t>{1, 2},
       "invalid args `op` for command `tirsa_window_ctl`: command tirsa_window_ctl expected a value for key op but "
       "the IPC call used a bytes payload"},
  };
  for (const auto& [payload, text] : cases) EXPECT_EQ(arg_error(payload), text);
}

TEST(WindowCtl, OptionalSizesMayBeAbsentOrNull) {
  // A null size equals an absent one, the unknown key x is ignored, and op is kept as written
  // because its name is not checked at this point.
  auto read = commands::read_window_ctl_args(json{{"op", "Size"}, {"width", nullptr}, {"height", 700.5}, {"x", 1}});
  ASSERT_TRUE(std::holds_alternative<commands::WindowCtlArgs>(read));
  const auto& args = std::get<commands::WindowCtlArgs>(read);
  EXPECT_EQ(args.op, "Size");
  EXPECT_EQ(args.width, std::nullopt);
  EXPECT_EQ(args.height, 700.5);
}

}  // namespace
