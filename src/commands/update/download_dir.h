// Where installers are received: "tirsa-update" in the system's temporary
// directory, made and kept private to this user.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "commands/command_error.h"

namespace commands {

// "tirsa-update" in `tmpdir` (the value of TMPDIR; nullptr when it is unset, which
// means "/tmp"). An empty TMPDIR gives the relative path "tirsa-update".
std::filesystem::path download_dir_in(const char* tmpdir);

// download_dir_in the TMPDIR of this process.
std::filesystem::path download_dir();

// Makes `dir` (and its missing parents) when missing, then creates the file `name`
// in it, or truncates it to length 0, and closes it. The directory itself is made
// with mode 0700 and is used only when it is a real directory (never a symbolic
// link) owned by this user: another local user may have made it first. One of ours
// with a wider mode is narrowed to 0700. The file is opened without following a
// symbolic link. Gives the file's path, or the system error text.
std::variant<std::filesystem::path, CommandError> create_installer_file(const std::filesystem::path& dir,
                                                                        std::string_view name);

// A file path as the page receives it: its bytes, with every ill-formed UTF-8
// sequence replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace commands
