// The self-update's download state, shared by the update commands: the file being
// received and its counts, reached under its lock, with its poisoned mark.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/command_error.h"

namespace shell {
class Application;
}

namespace commands {

// How far an install of the slot's file has gone. Once the file is sealed (moved
// to a private directory of its own, read-only, for the installer) it takes no more
// bytes; once an installer has been started, no new download begins either.
enum class InstallStage { none, sealed, started };

// A file descriptor, closed when replaced or destroyed.
class OpenFile {
 public:
  OpenFile() = default;
  explicit OpenFile(int fd) : fd_(fd) {}
  OpenFile(OpenFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  OpenFile& operator=(OpenFile&& other) noexcept;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

struct DownloadSlot {
  std::mutex mutex;
  std::optional<std::filesystem::path> file;  // the installer being received
  OpenFile writer;                            // the file, open for appending (closed by an install)
  uint64_t total = 0;
  uint64_t received = 0;
  InstallStage install = InstallStage::none;
  // Set when a command faulted while holding the lock; the slot is not used again.
  bool poisoned = false;
};

// The application's slot (registered by the setup step; registered here should it
// be missing).
DownloadSlot& download_slot(shell::Application& app);

// Runs fn(slot) with the slot's lock held; fn gives std::optional<CommandError>.
// A poisoned slot gives "state poisoned" and fn does not run. A fault (exception)
// inside fn poisons the slot for the rest of the process and is answered with its
// text.
template <class F>
std::optional<CommandError> with_slot(DownloadSlot& slot, F&& fn) {
  std::lock_guard lock(slot.mutex);
  if (slot.poisoned) return CommandError{"state poisoned"};
  try {
    return fn(slot);
  } catch (const std::exception& fault) {
    slot.poisoned = true;
    return CommandError{std::string("internal fault: ") + fault.what()};
  } catch (...) {
    slot.poisoned = true;
    return CommandError{"internal fault"};
  }
}

// "<command>: an install is under way" when the slot's install has reached
// `refused_from`, checked under the slot's lock (a poisoned slot gives "state
// poisoned").
std::optional<CommandError> refuse_during_install(DownloadSlot& slot, std::string_view command,
                                                  InstallStage refused_from);

// Whether a received installer file is whole before it is verified and started.
// file_length: the file's length, nullopt when it cannot be had. "incomplete
// download" when it is missing, 0 or not `received`; "size mismatch" when the
// announced total (0: unknown) is not `received`.
std::optional<CommandError> check_download_complete(std::optional<uint64_t> file_length, uint64_t total,
                                                    uint64_t received);

}  // namespace commands
