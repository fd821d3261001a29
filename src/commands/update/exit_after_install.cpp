#include "commands/update/exit_after_install.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "shell/application.h"

namespace commands {

namespace {

[[noreturn]] void end_now() {
  // The loop is over (or cannot be reached): its windows are gone with it, so only
  // buffered output is left to write.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace

void exit_after_installer_launch(const std::function<bool(int)>& request_exit) {
  std::this_thread::sleep_for(kExitAfterInstall);
  if (!request_exit(0)) end_now();
}

void schedule_exit_after_install(shell::Application& app) {
  try {
    std::thread(exit_after_installer_launch, app.exit_requester()).detach();
  } catch (const std::system_error&) {
    end_now();
  }
}

}  // namespace commands
