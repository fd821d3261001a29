// Receiving an installer: tirsa_update_begin makes the file, tirsa_update_chunk
// appends each decoded piece and tells every page the progress.
#include "commands/update/update_commands.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "bridge/args.h"
#include "commands/update/download_dir.h"
#include "commands/update/download_slot.h"
#include "commands/update/installer_name.h"
#include "commands/update/progress.h"
#include "text/base64.h"

namespace commands {

namespace {

// Appends all of `bytes` to the existing file `path`; 0 or errno.
int append_to_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  std::size_t written = 0;
  int failure = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failure = errno;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  return failure;
}

}  // namespace

Outcome update_begin(shell::Invocation& call) {
  DownloadSlot& slot = download_slot(*call.app);
  if (auto refusal = refuse_during_install(slot, call.command, InstallStage::started)) return *refusal;
  auto filename = bridge::read_string(call.payload, call.command, "filename");
  if (auto* error = std::get_if<bridge::ArgError>(&filename)) return CommandError{error->text};
  auto total = bridge::read_optional_u64(call.payload, call.command, "total");
  if (auto* error = std::get_if<bridge::ArgError>(&total)) return CommandError{error->text};

  auto name = installer_file_name(std::get<std::string>(filename));
  if (auto* error = std::get_if<CommandError>(&name)) return *error;
  auto created = create_installer_file(download_dir(), std::get<std::string>(name));
  if (auto* error = std::get_if<CommandError>(&created)) return *error;
  const std::filesystem::path& path = std::get<std::filesystem::path>(created);

  if (auto failure = with_slot(slot, [&](DownloadSlot& s) -> std::optional<CommandError> {
        s.file = path;
        s.total = std::get<std::optional<uint64_t>>(total).value_or(0);
        s.received = 0;
        s.install = InstallStage::none;
        return std::nullopt;
      })) {
    return *failure;
  }
  return path_text(path);
}

Outcome update_chunk(shell::Invocation& call) {
  DownloadSlot& slot = download_slot(*call.app);
  if (auto refusal = refuse_during_install(slot, call.command, InstallStage::sealed)) return *refusal;
  auto data = bridge::read_string(call.payload, call.command, "data");
  if (auto* error = std::get_if<bridge::ArgError>(&data)) return CommandError{error->text};

  auto bytes = text::decode_base64_lenient(std::get<std::string>(data));
  if (!bytes) return CommandError{"bad base64"};

  UpdateProgress progress;
  if (auto failure = with_slot(slot, [&](DownloadSlot& s) -> std::optional<CommandError> {
        if (!s.file) return CommandError{"no download in progress"};
        if (const int error = append_to_file(*s.file, *bytes)) return system_error(error);
        s.received += bytes->size();
        progress.received = s.received;
        progress.total = s.total;
        return std::nullopt;
      })) {
    return *failure;
  }
  progress.percent = update_percent(progress.received, progress.total);
  emit_update_progress(*call.app, progress);
  return progress.received;
}

}  // namespace commands
