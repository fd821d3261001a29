/*
 * Picks the command line for an installer from the ending of its file name and starts it detached;
 * installer_command only decides, and start_installer acts on the flags it set.
 */
#include "commands/update/installer_launch.h"

#include <sys/stat.h>

#include "commands/child_process.h"
#include "commands/update/installer_name.h"
#include "commands/update/download_dir.h"

namespace commands {

InstallerCommand installer_command(const std::filesystem::path& file) {
  // A name with no known ending is treated as Deb, so it goes to the opener and is not run as a
  // program.
  switch (installer_kind(path_text(file.filename())).value_or(InstallerKind::Deb)) {
    case InstallerKind::Exe:
    case InstallerKind::Msi:
      return {{file.native(), "/S", "/UPDATE", "/R"}};
    case InstallerKind::AppImage:
      return {{file.native()}, false, true};
    case InstallerKind::Deb:
      break;
  }
  return {{"xdg-open", file.native()}, true};
}

std::optional<CommandError> start_installer(const std::filesystem::path& file, const InstallerCommand& command) {
  if (command.make_executable) {
    struct stat st{};
    // A sealed file has mode 0400, which the system will not execute.
    if (::stat(file.c_str(), &st) == 0) ::chmod(file.c_str(), kExecutableMode);  // a failure shows when it is started
  }
  const int failure =
      start_detached(command.argv, {.search_path = command.search_path, .discard_output = true});
  if (failure != 0) return CommandError{"Failed to start installer: " + os_error_text(failure)};
  return std::nullopt;
}

}  // namespace commands
