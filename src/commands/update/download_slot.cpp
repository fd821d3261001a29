/*
 * Keeps the update commands' shared state with the application, closes the descriptors of received
 * files, and decides when a command or a finished download is refused.
 */
#include "commands/update/download_slot.h"

#include <memory>

#include <unistd.h>

#include "shell/application.h"

namespace commands {

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // The other object is left with -1, so its destructor does not close the descriptor now held
    // here.
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

DownloadSlot& download_slot(shell::Application& app) {
  if (DownloadSlot* slot = app.state<DownloadSlot>()) return *slot;
  return app.manage(std::make_shared<DownloadSlot>());
}

std::optional<CommandError> refuse_during_install(DownloadSlot& slot, std::string_view command,
                                                  InstallStage refused_from) {
  return with_slot(slot, [&](DownloadSlot& s) -> std::optional<CommandError> {
    // Stages are compared by their order, so refused_from and every later stage refuse the
    // command.
    if (s.install < refused_from) return std::nullopt;
    return CommandError{std::string(command) + ": an install is under way"};
  });
}

std::optional<CommandError> check_download_complete(std::optional<uint64_t> file_length, uint64_t total,
                                                    uint64_t received) {
  if (!file_length || *file_length == 0 || *file_length != received) return CommandError{"incomplete download"};
  // With a total of 100, a file of 90 bytes and 90 received pass the check above and fail here.
  if (total != 0 && total != received) return CommandError{"size mismatch"};
  return std::nullopt;
}

}  // namespace commands
