// Installer file names: the cleaning of the name the page gives, and the kind of
// installer that a name's ending stands for.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "commands/command_error.h"

namespace commands {

inline constexpr std::size_t kLongestInstallerName = 128;

enum class InstallerKind {
  Exe,       // ".exe": the file itself, with "/S", "/UPDATE", "/R"
  Msi,       // ".msi": as ".exe"
  AppImage,  // ".appimage": made executable, then the file itself
  Deb,       // ".deb": handed to the desktop opener
};

// The part after the last "/" or "\", with only ASCII letters, digits, "-", "."
// and "_" kept, and without "." at either end. May be empty.
std::string clean_installer_name(std::string_view filename);

// The kind named by the end of `name`, compared without ASCII letter case.
std::optional<InstallerKind> installer_kind(std::string_view name);

// The cleaned name, or "bad installer name" (empty or longer than 128 bytes) or
// "unsupported installer kind".
std::variant<std::string, CommandError> installer_file_name(std::string_view filename);

}  // namespace commands
