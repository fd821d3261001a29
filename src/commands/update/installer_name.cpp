/*
 * Reduces a name supplied from outside to a bare file name and derives the installer kind from its
 * ending. installer_file_name cleans first and checks length and kind on the result, so the name
 * that is checked is the name that is returned.
 */
#include "commands/update/installer_name.h"

#include <array>
#include <utility>

namespace commands {

namespace {

bool kept(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_';
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `name` is lowered, so `suffix` must be given in lower case, as in kKinds.
bool ends_with_lowered(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::string_view tail = name.substr(name.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (ascii_lower(tail[i]) != suffix[i]) return false;
  }
  return true;
}

constexpr std::array<std::pair<std::string_view, InstallerKind>, 4> kKinds = {{
    {".exe", InstallerKind::Exe},
    {".msi", InstallerKind::Msi},
    {".appimage", InstallerKind::AppImage},
    {".deb", InstallerKind::Deb},
}};

}  // namespace

// For example "a/..My App (1).EXE." loses "a/", then the spaces and brackets, then the outer dots,
// and gives "MyApp1.EXE".
std::string clean_installer_name(std::string_view filename) {
  const std::size_t separator = filename.find_last_of("/\\");
  if (separator != std::string_view::npos) filename.remove_prefix(separator + 1);
  std::string name;
  for (char c : filename) {
    if (kept(c)) name.push_back(c);
  }
  const std::size_t first = name.find_first_not_of('.');
  if (first == std::string::npos) return {};
  const std::size_t last = name.find_last_not_of('.');
  return name.substr(first, last - first + 1);
}

std::optional<InstallerKind> installer_kind(std::string_view name) {
  for (const auto& [suffix, kind] : kKinds) {
    if (ends_with_lowered(name, suffix)) return kind;
  }
  return std::nullopt;
}

std::variant<std::string, CommandError> installer_file_name(std::string_view filename) {
  std::string name = clean_installer_name(filename);
  if (name.empty() || name.size() > kLongestInstallerName) return CommandError{"bad installer name"};
  // A bare ".exe" has already lost its dot in cleaning, so it is refused here.
  if (!installer_kind(name)) return CommandError{"unsupported installer kind"};
  return name;
}

}  // namespace commands
