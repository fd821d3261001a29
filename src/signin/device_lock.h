// The device lock: a "device.lock" file in the sign-in directory that serialises
// changes to the shared record between processes and between threads.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <variant>

namespace signin {

// Guard of a held lock; move-only. Its destructor releases the lock.
class DeviceLock {
 public:
  DeviceLock(std::filesystem::path path, const struct stat& created);
  DeviceLock(DeviceLock&& other) noexcept;
  DeviceLock& operator=(DeviceLock&& other) noexcept;
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
  ~DeviceLock();

  const std::filesystem::path& path() const { return path_; }
  bool held() const { return held_; }

 private:
  friend void release_device_lock(DeviceLock& lock);

  std::filesystem::path path_;
  // Identity of the file this guard created (device, inode and modification time:
  // a file made after ours was taken over as stale may reuse the inode number), so
  // that a release leaves such a file alone.
  dev_t device_ = 0;
  ino_t inode_ = 0;
  timespec mtime_{};
  bool held_ = false;
};

struct LockError {
  enum class Kind {
    TimedOut,  // the file stayed taken until the time-out passed
    Io,        // the directory or the file could not be made or used
  };
  Kind kind;
  std::string text;
};

// Creates `dir` (with parents) when missing and sets it to 0700, then takes the
// lock by creating "device.lock" exclusively, writing the process id and "\n".
// A lock file whose modification time lies more than 20 s in the past is stale and
// removed. Retries every 40 ms until `timeout` (monotonic) has passed; at least one
// attempt is always made.
// Refuses (Io) a `dir` that is a symbolic link or is not owned by this user: the
// temporary-directory fallback may have been made by someone else first.
std::variant<DeviceLock, LockError> acquire_device_lock(const std::filesystem::path& dir,
                                                        std::chrono::nanoseconds timeout);

// Removes the lock file when the guard holds it and it is still the file this
// guard created; failures are ignored. Does nothing for a guard that holds nothing.
void release_device_lock(DeviceLock& lock);

// The stale rule: true when `now` lies more than 20 s after `mtime`, to the
// nanosecond (exactly 20.000000000 s is not stale; a future mtime never is).
bool lock_is_stale(const timespec& mtime, const timespec& now);

}  // namespace signin
