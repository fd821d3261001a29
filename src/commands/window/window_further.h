// tirsa_open_window: a further window of this process on an https page of the panel
// host, or the open window with the same label brought to the front.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bridge/args.h"
#include "bridge/payload.h"
#include "commands/reply.h"
#include "shell/invocation.h"
#include "shell/window_settings.h"
#include "url/url.h"

namespace commands {

inline constexpr std::string_view kDefaultWindowLabel = "tirsa-game";
inline constexpr std::size_t kLongestWindowLabel = 48;

struct OpenWindowArgs {
  std::string url;
  std::optional<double> width;
  std::optional<double> height;
  std::optional<std::string> label;
  std::optional<std::string> title;
};

// The arguments in reading order: url, width, height, label, title.
bridge::ArgResult<OpenWindowArgs> read_open_window_args(const bridge::Payload& payload);

// The label kept from `label` (or "tirsa-game"): its ASCII letters, digits, "_"
// and "-" in order, at most 48 of them; "tirsa-game" when none is kept.
std::string clean_window_label(const std::optional<std::string>& label);

// The title when given (an empty one stays empty), else the platform's name.
std::string default_window_title(const std::optional<std::string>& title);

// A new window's inner size: 1280 x 800 for what is not given, then held to
// 480..7680 by 360..4320.
std::pair<double, double> further_window_size(std::optional<double> width, std::optional<double> height);

// How a new further window is built: `address` is the checked page address, and
// the page is told `panel_address` (both as the URL parser serialises them).
shell::WindowSettings further_window_settings(const OpenWindowArgs& args, std::string label,
                                              std::string_view address, std::string_view panel_address);

// The command's body, on a worker thread.
Outcome open_window(shell::Invocation& call);

}  // namespace commands
