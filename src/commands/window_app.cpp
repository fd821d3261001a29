#include "commands/window_app.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>
#include <vector>

#include "app/panel_address.h"
#include "commands/window_panel_host.h"

extern char** environ;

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

std::optional<CommandError> start_detached(const std::string& program, const std::string& argument) {
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  // The copy starts with no blocked signals and the default SIGPIPE action, as a
  // program started from a terminal would, whatever this process has set.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, pipe;
  sigemptyset(&none);
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &pipe);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  const int failed = posix_spawn(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return system_error(failed);
  // Nobody waits for the copy; this thread only collects its exit status when it
  // ends, so that it leaves no zombie behind. Without the thread the copy runs all
  // the same.
  try {
    std::thread([child] {
      while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
  }
  return std::nullopt;
}

Outcome open_app_window(shell::Invocation& call) {
  auto read = read_open_app_window_url(call.payload);
  if (auto* error = std::get_if<bridge::ArgError>(&read)) return CommandError{std::move(error->text)};

  auto address = app_window_address(app::panel_url(), std::get<std::string>(read));
  if (auto* error = std::get_if<CommandError>(&address)) return std::move(*error);
  auto program = own_executable_path();
  if (auto* error = std::get_if<CommandError>(&program)) return std::move(*error);
  if (auto failure = start_detached(std::get<std::string>(program), std::get<std::string>(address))) {
    return std::move(*failure);
  }
  return Nothing{};
}

}  // namespace commands
