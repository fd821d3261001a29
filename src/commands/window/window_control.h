// tirsa_window_ctl: the page changes its own window (size, frame, maximised and
// full-screen state, front, close).
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "bridge/args.h"
#include "bridge/payload.h"
#include "commands/reply.h"
#include "shell/invocation.h"

namespace commands {

enum class WindowCtlOp { Size, Close, Front, Framed, Frameless, Maximize, Fullscreen };

struct WindowCtlArgs {
  std::string op;
  std::optional<double> width;
  std::optional<double> height;
};

// The arguments in reading order: op, width, height.
bridge::ArgResult<WindowCtlArgs> read_window_ctl_args(const bridge::Payload& payload);

// The op named exactly (case-sensitive) by `name`, or nullopt.
std::optional<WindowCtlOp> parse_window_ctl_op(std::string_view name);

// The inner size that "size" sets: 1280 x 800 for what is not given, then held to
// 320..7680 by 240..4320.
std::pair<double, double> window_ctl_size(std::optional<double> width, std::optional<double> height);

// The command's body, on a worker thread.
Outcome window_ctl(shell::Invocation& call);

}  // namespace commands
