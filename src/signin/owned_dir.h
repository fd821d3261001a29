// Opening the sign-in directory safely. Its fallback location is the shared
// temporary directory, where another local user may have made it first.
#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "signin/unique_fd.h"

namespace signin {

// Creates `dir` with its parents (0777 less the umask) when missing; an existing
// directory is fine. Returns the system error's text on failure.
std::variant<std::monostate, std::string> create_signin_dir(const std::filesystem::path& dir);

// A descriptor of `dir`, refused with a text when `dir` is a symbolic link, not a
// directory, or not owned by the effective user.
std::variant<UniqueFd, std::string> open_owned_dir(const std::filesystem::path& dir);

}  // namespace signin
