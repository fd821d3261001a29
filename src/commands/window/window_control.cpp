#include "commands/window/window_control.h"

#include <algorithm>
#include <array>

namespace commands {
namespace {

constexpr std::string_view kCommand = "tirsa_window_ctl";
constexpr std::string_view kUnknownOp = "tirsa_window_ctl: unknown op";

constexpr std::array<std::pair<std::string_view, WindowCtlOp>, 7> kOps = {{
    {"size", WindowCtlOp::Size},
    {"close", WindowCtlOp::Close},
    {"front", WindowCtlOp::Front},
    {"framed", WindowCtlOp::Framed},
    {"frameless", WindowCtlOp::Frameless},
    {"maximize", WindowCtlOp::Maximize},
    {"fullscreen", WindowCtlOp::Fullscreen},
}};

double held(double value, double low, double high) { return std::min(std::max(value, low), high); }

// A window operation's outcome as the command's: null, or the failure's text.
Outcome reply_of(std::optional<std::string> failure) {
  if (failure) return CommandError{std::move(*failure)};
  return Nothing{};
}

Outcome resize(shell::WindowRef& window, const WindowCtlArgs& args) {
  const auto [width, height] = window_ctl_size(args.width, args.height);
  window.set_fullscreen(false);
  window.unmaximize();
  if (auto failure = window.set_inner_size(width, height)) return CommandError{std::move(*failure)};
  window.center();
  return Nothing{};
}

}  // namespace

bridge::ArgResult<WindowCtlArgs> read_window_ctl_args(const bridge::Payload& payload) {
  WindowCtlArgs args;
  auto op = bridge::read_string(payload, kCommand, "op");
  if (auto* error = std::get_if<bridge::ArgError>(&op)) return *error;
  args.op = std::move(std::get<std::string>(op));
  auto width = bridge::read_optional_f64(payload, kCommand, "width");
  if (auto* error = std::get_if<bridge::ArgError>(&width)) return *error;
  args.width = std::get<std::optional<double>>(width);
  auto height = bridge::read_optional_f64(payload, kCommand, "height");
  if (auto* error = std::get_if<bridge::ArgError>(&height)) return *error;
  args.height = std::get<std::optional<double>>(height);
  return args;
}

std::optional<WindowCtlOp> parse_window_ctl_op(std::string_view name) {
  for (const auto& [text, op] : kOps) {
    if (text == name) return op;
  }
  return std::nullopt;
}

std::pair<double, double> window_ctl_size(std::optional<double> width, std::optional<double> height) {
  return {held(width.value_or(1280), 320, 7680), held(height.value_or(800), 240, 4320)};
}

Outcome window_ctl(shell::Invocation& call) {
  auto read = read_window_ctl_args(call.payload);
  if (auto* error = std::get_if<bridge::ArgError>(&read)) return CommandError{std::move(error->text)};
  const WindowCtlArgs& args = std::get<WindowCtlArgs>(read);
  const auto op = parse_window_ctl_op(args.op);
  if (!op) return CommandError{std::string(kUnknownOp)};

  shell::WindowRef& window = call.window;
  switch (*op) {
    case WindowCtlOp::Size:
      return resize(window, args);
    case WindowCtlOp::Close:
      return reply_of(window.close());
    case WindowCtlOp::Front:
      window.show();
      return reply_of(window.focus());
    case WindowCtlOp::Framed:
      return reply_of(window.set_decorated(true));
    case WindowCtlOp::Frameless:
      return reply_of(window.set_decorated(false));
    case WindowCtlOp::Maximize:
      return reply_of(window.maximize());
    case WindowCtlOp::Fullscreen:
      return reply_of(window.set_fullscreen(true));
  }
  return CommandError{std::string(kUnknownOp)};
}

}  // namespace commands
