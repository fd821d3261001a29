// Starting a verified installer the way its kind needs, as an argument vector
// (never through a shell).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_error.h"

namespace commands {

// An installer run as a program: readable and runnable by this user, never
// writable, so that its bytes stay the ones verified.
inline constexpr unsigned kExecutableMode = 0500;

struct InstallerCommand {
  std::vector<std::string> argv;  // argv[0] is the program
  bool search_path = false;       // argv[0] is a name looked up on PATH
  bool make_executable = false;   // set the file's mode to kExecutableMode first
};

// By the end of the file's name (ASCII case ignored): ".exe" and ".msi" run the
// file with "/S", "/UPDATE", "/R"; ".appimage" runs the made-executable file with
// no arguments; anything else (".deb") opens it with "xdg-open".
InstallerCommand installer_command(const std::filesystem::path& file);

// Starts the command (standard output and error on the null device; standard
// input, environment and working directory inherited) and does not wait for it.
// On failure: "Failed to start installer: <system error text>".
std::optional<CommandError> start_installer(const std::filesystem::path& file, const InstallerCommand& command);

}  // namespace commands
