#include "commands/update/update_commands.h"

#include <filesystem>
#include <system_error>

#include "bridge/args.h"
#include "build_settings.h"
#include "commands/update/download_slot.h"
#include "commands/update/exit_after_install.h"
#include "commands/update/installer_launch.h"
#include "commands/update/download_dir.h"
#include "commands/update/installer_signature.h"

namespace commands {

namespace {

std::optional<uint64_t> file_length(const std::filesystem::path& path) {
  std::error_code error;
  const auto length = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  return length;
}

}  // namespace

Outcome update_install(shell::Invocation& call) {
  DownloadSlot& slot = download_slot(*call.app);
  auto signature = bridge::read_optional_string(call.payload, call.command, "signature");
  if (auto* error = std::get_if<bridge::ArgError>(&signature)) return CommandError{error->text};

  std::filesystem::path path;
  uint64_t total = 0;
  uint64_t received = 0;
  if (auto failure = with_slot(slot, [&](DownloadSlot& s) -> std::optional<CommandError> {
        if (!s.file) return CommandError{"no download in progress"};
        path = *s.file;
        s.writer = OpenFile();  // a file open for writing cannot be started (ETXTBSY)
        total = s.total;
        received = s.received;
        return std::nullopt;
      })) {
    return *failure;
  }

  if (auto failure = check_download_complete(file_length(path), total, received)) return *failure;
  const auto& given = std::get<std::optional<std::string>>(signature);
  if (auto failure = verify_installer(path, given ? std::optional<std::string_view>(*given) : std::nullopt,
                                      build_settings::kInstallerPublisherKey)) {
    return *failure;
  }
  if (auto failure = start_installer(path, installer_command(path))) return *failure;
  schedule_exit_after_install(*call.app);
  return path_text(path);
}

}  // namespace commands
