/*
 * Checks that the path still names the open descriptor, narrows the mode through that descriptor,
 * then renames the file into a new directory, undoing the earlier steps when a later one fails.
 */
#include "commands/update/installer_seal.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace commands {

namespace {

CommandError not_started(int errnum) { return CommandError{"Failed to start installer: " + os_error_text(errnum)}; }

// The mode of `file` (not followed) when it is the regular file open as `fd`;
// -errno otherwise.
int mode_of_opened_file(int fd, const std::filesystem::path& file) {
  struct stat opened{};
  struct stat named{};
  if (::fstat(fd, &opened) != 0 || ::lstat(file.c_str(), &named) != 0) return -errno;
  // Device and inode together identify a file, so another file or a symlink put under the same
  // name gives ESTALE.
  if (!S_ISREG(named.st_mode) || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) return -ESTALE;
  return static_cast<int>(opened.st_mode & 07777);
}

}  // namespace

std::variant<std::filesystem::path, CommandError> seal_installer(int fd, const std::filesystem::path& file) {
  const int mode = mode_of_opened_file(fd, file);
  if (mode < 0) return not_started(-mode);
  if (::fchmod(fd, kSealedMode) != 0) return not_started(errno);
  std::string dir = (file.parent_path() / "install-XXXXXX").native();
  const bool made = ::mkdtemp(dir.data()) != nullptr;
  // mkdtemp has by now written the real name over the X's in `dir`.
  const std::filesystem::path sealed = std::filesystem::path(dir) / file.filename();
  if (made && ::rename(file.c_str(), sealed.c_str()) == 0) return sealed;
  // Kept before the clean-up calls, which may overwrite errno.
  const int error = errno;
  if (made) ::rmdir(dir.c_str());
  ::fchmod(fd, static_cast<mode_t>(mode));  // left as it was
  return not_started(error);
}

}  // namespace commands
