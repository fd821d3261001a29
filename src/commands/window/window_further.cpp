#include "commands/window/window_further.h"

#include <algorithm>

#include "panel/panel_address.h"
#include "panel/panel_init_script.h"
#include "commands/window/window_panel_host.h"
#include "shell/application.h"

namespace commands {
namespace {

constexpr std::string_view kCommand = "tirsa_open_window";
// The platform's name in Persian script.
constexpr std::string_view kDefaultTitle = "تیرسا";

constexpr PanelHostTexts kTexts = {
    .no_panel_address = "tirsa_open_window: no panel address",
    .bad_address = "tirsa_open_window: bad address",
    .foreign_host = "tirsa_open_window: foreign host refused",
};

double held(double value, double low, double high) { return std::min(std::max(value, low), high); }

bool label_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

bridge::ArgResult<OpenWindowArgs> read_open_window_args(const bridge::Payload& payload) {
  OpenWindowArgs args;
  auto address = bridge::read_string(payload, kCommand, "url");
  if (auto* error = std::get_if<bridge::ArgError>(&address)) return *error;
  args.url = std::move(std::get<std::string>(address));
  for (auto [key, target] : {std::pair{"width", &args.width}, std::pair{"height", &args.height}}) {
    auto value = bridge::read_optional_f64(payload, kCommand, key);
    if (auto* error = std::get_if<bridge::ArgError>(&value)) return *error;
    *target = std::get<std::optional<double>>(value);
  }
  for (auto [key, target] : {std::pair{"label", &args.label}, std::pair{"title", &args.title}}) {
    auto value = bridge::read_optional_string(payload, kCommand, key);
    if (auto* error = std::get_if<bridge::ArgError>(&value)) return *error;
    *target = std::move(std::get<std::optional<std::string>>(value));
  }
  return args;
}

std::string clean_window_label(const std::optional<std::string>& label) {
  // Bytes of a multi-byte UTF-8 character are all 0x80 or above: none is kept, so
  // walking bytes drops whole characters.
  std::string kept;
  for (char c : label.value_or(std::string(kDefaultWindowLabel))) {
    if (kept.size() == kLongestWindowLabel) break;
    if (label_character(c)) kept.push_back(c);
  }
  if (kept.empty()) return std::string(kDefaultWindowLabel);
  return kept;
}

std::string default_window_title(const std::optional<std::string>& title) {
  return title ? *title : std::string(kDefaultTitle);
}

std::pair<double, double> further_window_size(std::optional<double> width, std::optional<double> height) {
  return {held(width.value_or(1280), 480, 7680), held(height.value_or(800), 360, 4320)};
}

shell::WindowSettings further_window_settings(const OpenWindowArgs& args, std::string label,
                                              std::string_view address, std::string_view panel_address) {
  shell::WindowSettings settings;
  settings.label = std::move(label);
  settings.address = std::string(address);
  settings.title = default_window_title(args.title);
  std::tie(settings.width, settings.height) = further_window_size(args.width, args.height);
  settings.min_size = std::nullopt;
  settings.maximized = false;
  settings.visible = true;
  settings.focused = true;
  settings.page_scripts = {panel::panel_init_script(panel_address)};
  return settings;
}

Outcome open_window(shell::Invocation& call) {
  auto read = read_open_window_args(call.payload);
  if (auto* error = std::get_if<bridge::ArgError>(&read)) return CommandError{std::move(error->text)};
  const OpenWindowArgs& args = std::get<OpenWindowArgs>(read);

  auto checked = check_panel_host(panel::panel_url(), args.url, kTexts);
  if (auto* error = std::get_if<CommandError>(&checked)) return std::move(*error);
  const PanelHostMatch& match = std::get<PanelHostMatch>(checked);

  std::string label = clean_window_label(args.label);
  if (auto open = call.app->find_window(label)) {
    open->show();
    open->focus();
    return Nothing{};
  }
  // Another call may have built a window with this label since the look-up: the
  // window layer then refuses, and its text is the answer.
  auto built = call.app->build_window(
      further_window_settings(args, std::move(label), match.address.href(), match.panel.href()));
  if (auto* failure = std::get_if<std::string>(&built)) return CommandError{std::move(*failure)};
  std::get<shell::WindowRef>(built).focus();
  return Nothing{};
}

}  // namespace commands
