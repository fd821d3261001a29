#include "commands/window/window_app.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "panel/panel_address.h"
#include "commands/child_process.h"
#include "commands/window/window_panel_host.h"

namespace commands {
namespace {

constexpr std::string_view kCommand = "tirsa_open_app_window";
constexpr const char* kSelfLink = "/proc/self/exe";

constexpr PanelHostTexts kTexts = {
    .no_panel_address = "tirsa_open_app_window: no panel address",
    .bad_address = "bad address",
    .foreign_host = "foreign host refused",
};

}  // namespace

bridge::ArgResult<std::string> read_open_app_window_url(const bridge::Payload& payload) {
  return bridge::read_string(payload, kCommand, "url");
}

std::variant<std::string, CommandError> app_window_address(std::string_view panel_address,
                                                           std::string_view address) {
  auto checked = check_panel_host(panel_address, address, kTexts);
  if (auto* error = std::get_if<CommandError>(&checked)) return std::move(*error);
  return std::get<PanelHostMatch>(checked).address.href();
}

std::variant<std::string, CommandError> own_executable_path() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink(kSelfLink, buffer.data(), buffer.size());
    if (length < 0) {
      if (errno == ENOENT) return CommandError{"no /proc/self/exe available. Is /proc mounted?"};
      return system_error(errno);
    }
    if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(length));
    buffer.resize(buffer.size() * 2);  // possibly cut short: try again with more room
  }
}

std::optional<CommandError> start_app_copy(const std::string& program, const std::string& argument) {
  if (const int failed = start_detached({program, argument}, {}); failed != 0) return system_error(failed);
  return std::nullopt;
}

Outcome open_app_window(shell::Invocation& call) {
  auto read = read_open_app_window_url(call.payload);
  if (auto* error = std::get_if<bridge::ArgError>(&read)) return CommandError{std::move(error->text)};

  auto address = app_window_address(panel::panel_url(), std::get<std::string>(read));
  if (auto* error = std::get_if<CommandError>(&address)) return std::move(*error);
  auto program = own_executable_path();
  if (auto* error = std::get_if<CommandError>(&program)) return std::move(*error);
  if (auto failure = start_app_copy(std::get<std::string>(program), std::get<std::string>(address))) {
    return std::move(*failure);
  }
  return Nothing{};
}

}  // namespace commands
