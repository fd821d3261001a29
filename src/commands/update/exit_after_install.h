// The shell's exit after an installer has been started, so that the installer can
// replace the program.
#pragma once

#include <chrono>
#include <functional>

namespace shell {
class Application;
}

namespace commands {

inline constexpr std::chrono::milliseconds kExitAfterInstall{900};

// Sleeps kExitAfterInstall, then asks the event loop to end with status 0 through
// request_exit; when the loop has already ended, ends the process with status 0
// at once.
void exit_after_installer_launch(const std::function<bool(int)>& request_exit);

// Runs exit_after_installer_launch on a new thread of its own. Should no thread
// be had, the process ends with status 0 at once: the installer is already running.
void schedule_exit_after_install(shell::Application& app);

}  // namespace commands
