// Receiving an installer: tirsa_update_begin makes the file and keeps it open in
// the download slot, tirsa_update_chunk appends each decoded piece and tells
// every page the progress.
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

// Opens the existing file `path` for appending; the descriptor, or -errno.
int open_for_append(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  return fd < 0 ? -errno : fd;
}

// Writes all of bytes[0, size) to fd; 0 or errno.
int write_all(int fd, const uint8_t* bytes, std::size_t size) {
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, bytes + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    written += static_cast<std::size_t>(n);
  }
  return 0;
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

  const int fd = open_for_append(path);
  if (fd < 0) return system_error(-fd);
  OpenFile writer(fd);

  if (auto failure = with_slot(slot, [&](DownloadSlot& s) -> std::optional<CommandError> {
        s.file = path;
        s.writer = std::move(writer);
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
  auto data = bridge::read_string_in_place(call.payload, call.command, "data");
  if (auto* error = std::get_if<bridge::ArgError>(&data)) return CommandError{error->text};
  std::string& text = *std::get<std::string*>(data);

  UpdateProgress progress;
  if (auto failure = with_slot(slot, [&](DownloadSlot& s) -> std::optional<CommandError> {
        // The bytes are decoded over the text they come from, which the call holds and
        // needs no more: a chunk takes no memory beyond its text.
        uint8_t* const bytes = reinterpret_cast<uint8_t*>(text.data());
        auto decoded = text::decode_base64_into(text, text::Base64Form::Lenient, bytes);
        if (!decoded) return CommandError{"bad base64"};
        if (!s.file) return CommandError{"no download in progress"};
        if (s.writer.fd() < 0) {  // closed by an install that was refused
          const int fd = open_for_append(*s.file);
          if (fd < 0) return system_error(-fd);
          s.writer = OpenFile(fd);
        }
        if (const int error = write_all(s.writer.fd(), bytes, *decoded)) return system_error(error);
        s.received += *decoded;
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
