#include "commands/update/update_commands.h"

#include <filesystem>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>

#include "bridge/args.h"
#include "commands/update/download_dir.h"
#include "commands/update/download_slot.h"
#include "commands/update/exit_after_install.h"
#include "commands/update/installer_launch.h"
#include "commands/update/installer_seal.h"
#include "commands/update/installer_signature.h"
#include "config/installer_key.h"
#include "signin/unique_fd.h"

namespace commands {

namespace {

std::optional<uint64_t> file_length(int fd) {
  struct stat st{};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

// The file to start: on the first install of a download, the slot's file sealed
// (the slot then names the sealed file and takes no more chunks); afterwards the
// sealed file itself.
std::variant<std::filesystem::path, CommandError> sealed_for_start(DownloadSlot& slot, InstallStage stage, int fd,
                                                                   const std::filesystem::path& path) {
  if (stage != InstallStage::none) return path;
  auto sealed = seal_installer(fd, path);
  if (auto* error = std::get_if<CommandError>(&sealed)) return *error;
  if (auto failure = with_slot(slot, [&](DownloadSlot& s) -> std::optional<CommandError> {
        s.file = std::get<std::filesystem::path>(sealed);
        s.install = InstallStage::sealed;
        return std::nullopt;
      })) {
    return *failure;
  }
  return sealed;
}

}  // namespace

Outcome update_install(shell::Invocation& call) {
  DownloadSlot& slot = download_slot(*call.app);
  auto signature = bridge::read_optional_string(call.payload, call.command, "signature");
  if (auto* error = std::get_if<bridge::ArgError>(&signature)) return CommandError{error->text};

  std::filesystem::path path;
  uint64_t total = 0;
  uint64_t received = 0;
  InstallStage stage = InstallStage::none;
  if (auto failure = with_slot(slot, [&](DownloadSlot& s) -> std::optional<CommandError> {
        if (!s.file) return CommandError{"no download in progress"};
        path = *s.file;
        s.writer = OpenFile();  // a file open for writing cannot be started (ETXTBSY)
        total = s.total;
        received = s.received;
        stage = s.install;
        return std::nullopt;
      })) {
    return *failure;
  }

  // Everything from here reads the one open file: its length, the signature check
  // and the seal, so that no other file can take its place under the same name.
  const signin::UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (auto failure = check_download_complete(file_length(file.get()), total, received)) return *failure;
  const auto& given = std::get<std::optional<std::string>>(signature);
  if (auto failure = verify_installer(file.get(), given ? std::optional<std::string_view>(*given) : std::nullopt,
                                      config::installer_publisher_key())) {
    return *failure;
  }
  auto sealed = sealed_for_start(slot, stage, file.get(), path);
  if (auto* error = std::get_if<CommandError>(&sealed)) return *error;
  path = std::get<std::filesystem::path>(sealed);
  if (auto failure = start_installer(path, installer_command(path))) return *failure;
  // The installer runs now, whatever becomes of the slot: the exit follows all the same.
  with_slot(slot, [](DownloadSlot& s) -> std::optional<CommandError> {
    s.install = InstallStage::started;
    return std::nullopt;
  });
  schedule_exit_after_install(*call.app);
  return path_text(path);
}

}  // namespace commands
