#include "commands/update_launch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/update_name.h"
#include "commands/update_path_text.h"

extern char** environ;

namespace commands {

namespace {

// How the child starts: standard output and error on the null device, no signal
// blocked, every signal's handling at its default (the shell's own choices, such
// as ignoring SIGPIPE, are not the installer's).
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_init(&attributes_);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

InstallerCommand installer_command(const std::filesystem::path& file) {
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
    if (::stat(file.c_str(), &st) == 0) ::chmod(file.c_str(), 0755);  // a failure shows when it is started
  }
  const SpawnSetup setup;

  std::vector<char*> argv;
  for (const std::string& arg : command.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int failure = command.search_path
                          ? ::posix_spawnp(&pid, argv[0], setup.actions(), setup.attributes(), argv.data(), environ)
                          : ::posix_spawn(&pid, argv[0], setup.actions(), setup.attributes(), argv.data(), environ);
  if (failure != 0) return CommandError{"Failed to start installer: " + os_error_text(failure)};
  return std::nullopt;
}

}  // namespace commands
