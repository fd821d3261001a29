/*
 * Prepares a private directory for installers and an empty file in it. The directory is opened
 * first and checked through its descriptor, and the file is then created relative to that
 * descriptor, so both steps concern the same directory even if its path is replaced in between.
 * The caller gets a path, not an open file.
 */
#include "commands/update/download_dir.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "signin/unique_fd.h"
#include "text/utf8.h"

namespace commands {

namespace {

constexpr mode_t kPrivateDir = 0700;
// The umask still takes bits away: with 022 a new file gets 0644.
constexpr mode_t kFileMode = 0666;

// The directory `dir`, opened once it is known to be ours and private; or -errno.
int open_private_dir(const std::filesystem::path& dir) {
  // An existing entry is no failure yet; the open and the checks on its descriptor decide whether
  // it can be used.
  if (::mkdir(dir.c_str(), kPrivateDir) != 0 && errno != EEXIST) return -errno;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -errno;
  struct stat st{};
  int failure = 0;
  if (::fstat(fd, &st) != 0) {
    failure = errno;
  } else if (st.st_uid != ::geteuid()) {
    failure = EACCES;  // someone else's directory: they could swap our files
  } else if ((st.st_mode & 07777) != kPrivateDir && ::fchmod(fd, kPrivateDir) != 0) {
    failure = errno;
  }
  if (failure == 0) return fd;
  ::close(fd);
  return -failure;
}

}  // namespace

std::filesystem::path download_dir_in(const char* tmpdir) {
  return std::filesystem::path(tmpdir != nullptr ? tmpdir : "/tmp") / "tirsa-update";
}

std::filesystem::path download_dir() { return download_dir_in(std::getenv("TMPDIR")); }

std::variant<std::filesystem::path, CommandError> create_installer_file(const std::filesystem::path& dir,
                                                                        std::string_view name) {
  // A bare relative name such as "tirsa-update" has an empty parent, and there is nothing to
  // create for it.
  const std::filesystem::path parent = dir.parent_path();
  if (!parent.empty()) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) return system_error(error.value());
  }
  const int opened = open_private_dir(dir);
  // Failures come back as a negated errno, so that one int can carry either a descriptor or an
  // error.
  if (opened < 0) return system_error(-opened);
  const signin::UniqueFd dir_fd(opened);

  const std::string file_name(name);
  const int fd = ::openat(dir_fd.get(), file_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          kFileMode);
  if (fd < 0) return system_error(errno);
  ::close(fd);
  return dir / file_name;
}

std::string path_text(const std::filesystem::path& path) { return text::lossy_utf8(path.native()); }

}  // namespace commands
