// The self-update's download state, shared by the update commands.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>

namespace commands {

struct DownloadSlot {
  std::mutex mutex;
  std::optional<std::filesystem::path> file;  // the installer being received
  uint64_t total = 0;
  uint64_t received = 0;
  // Set when a command faulted while holding the lock; the slot is not used again.
  bool poisoned = false;
};

}  // namespace commands
