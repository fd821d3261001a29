// Gives a verified installer a place of its own before it is started, so that the
// bytes that were verified are the bytes that are started: a later download under
// the same name makes a new file and cannot reach this one.
#pragma once

#include <filesystem>
#include <variant>

#include "commands/command_error.h"

namespace commands {

// The mode of a sealed installer: read-only for this user.
inline constexpr unsigned kSealedMode = 0400;

// Moves `file`, which `fd` (open for reading) must still name, into a fresh
// directory "install-XXXXXX" (mode 0700) beside it, keeping its file name, and
// sets its mode to kSealedMode through `fd`. Gives the new path, or
// "Failed to start installer: <system error text>" (a file that no longer is
// the one opened gives the text of ESTALE); on failure the file stays where it
// was.
std::variant<std::filesystem::path, CommandError> seal_installer(int fd, const std::filesystem::path& file);

}  // namespace commands
