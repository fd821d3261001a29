/*
 * Implements a lock between processes as a file whose existence means the lock is taken.
 * acquire_device_lock creates it exclusively, and on finding one there removes it if stale or else
 * waits and tries again until the timeout. The DeviceLock returned remembers the identity of its
 * file, and release deletes the file only while that identity still matches.
 */
#include "signin/device_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "signin/owned_dir.h"

namespace signin {
namespace {

constexpr const char* kLockName = "device.lock";
constexpr std::chrono::milliseconds kRetryWait{40};
constexpr __int128 kStaleAfterNs = 20'000'000'000;

// 128 bits hold any seconds value in nanoseconds, so neither the product nor a difference of two
// can overflow.
__int128 total_ns(const timespec& t) { return static_cast<__int128>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

LockError io_error(std::string text) { return LockError{LockError::Kind::Io, std::move(text)}; }

void write_pid(int fd) {
  std::string line = std::to_string(::getpid()) + "\n";
  std::string_view rest = line;
  while (!rest.empty()) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the lock is held all the same
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

// Removes the lock file in `dir_fd` when it is stale; true when it was removed.
// The file is looked at, not followed: a symbolic link is judged by its own time.
bool remove_if_stale(int dir_fd) {
  struct stat st {};
  // Also fails when the holder has just released the lock; the caller's next attempt then finds
  // the name free.
  if (::fstatat(dir_fd, kLockName, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  timespec now{};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  if (!lock_is_stale(st.st_mtim, now)) return false;
  return ::unlinkat(dir_fd, kLockName, 0) == 0;
}

}  // namespace

bool lock_is_stale(const timespec& mtime, const timespec& now) {
  // With an mtime of 100 s the lock is still good at exactly 120 s and stale one nanosecond later.
  // An mtime in the future gives a negative age, which is never stale.
  return total_ns(now) - total_ns(mtime) > kStaleAfterNs;
}

DeviceLock::DeviceLock(std::filesystem::path path, const struct stat& created)
    : path_(std::move(path)),
      device_(created.st_dev),
      inode_(created.st_ino),
      mtime_(created.st_mtim),
      held_(true) {}

// Clears the source's held flag, so that its destructor leaves the file alone.
DeviceLock::DeviceLock(DeviceLock&& other) noexcept
    : path_(std::move(other.path_)),
      device_(other.device_),
      inode_(other.inode_),
      mtime_(other.mtime_),
      held_(std::exchange(other.held_, false)) {}

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
  if (this != &other) {
    // A lock already held here is given up first; its identity is overwritten below.
    release_device_lock(*this);
    path_ = std::move(other.path_);
    device_ = other.device_;
    inode_ = other.inode_;
    mtime_ = other.mtime_;
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

DeviceLock::~DeviceLock() { release_device_lock(*this); }

void release_device_lock(DeviceLock& lock) {
  if (!lock.held_) return;
  // Cleared before anything can return, so a second release does nothing.
  lock.held_ = false;
  struct stat st {};
  if (::lstat(lock.path_.c_str(), &st) != 0) return;
  // After a stale takeover the path may name another holder's file. The time is compared as well
  // because a file system can reuse an inode number.
  bool ours = st.st_dev == lock.device_ && st.st_ino == lock.inode_ &&
              st.st_mtim.tv_sec == lock.mtime_.tv_sec && st.st_mtim.tv_nsec == lock.mtime_.tv_nsec;
  if (!ours) return;
  (void)::unlink(lock.path_.c_str());
}

std::variant<DeviceLock, LockError> acquire_device_lock(const std::filesystem::path& dir,
                                                        std::chrono::nanoseconds timeout) {
  if (auto created = create_signin_dir(dir); auto* text = std::get_if<std::string>(&created)) {
    return io_error(*text);
  }
  auto opened = open_owned_dir(dir);
  if (auto* text = std::get_if<std::string>(&opened)) return io_error(*text);
  const UniqueFd& dir_fd = std::get<UniqueFd>(opened);
  (void)::fchmod(dir_fd.get(), 0700);

  // The steady clock keeps the timeout unaffected by changes to the wall clock.
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    // O_EXCL makes checking and creating one step: of several processes trying at once, one
    // succeeds and the others get EEXIST.
    UniqueFd fd(
        ::openat(dir_fd.get(), kLockName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.valid()) {
      write_pid(fd.get());
      // Taken after the pid is written, because writing changes the modification time that release
      // compares.
      struct stat st {};
      if (::fstat(fd.get(), &st) != 0) st = {};
      return DeviceLock(dir / kLockName, st);
    }
    if (errno == EINTR) continue;
    if (errno != EEXIST) return io_error(std::strerror(errno));
    // Tries again at once, without waiting; another process may still create the file first.
    if (remove_if_stale(dir_fd.get())) continue;
    // Tested only after a failed attempt, so a timeout of zero still tries once.
    if (std::chrono::steady_clock::now() - start >= timeout) {
      return LockError{LockError::Kind::TimedOut, "device lock is taken"};
    }
    std::this_thread::sleep_for(kRetryWait);
  }
}

}  // namespace signin
