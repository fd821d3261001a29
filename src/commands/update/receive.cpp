#include "commands/update_commands.h"

#include <filesystem>

#include "bridge/args.h"
#include "commands/update_download_dir.h"
#include "commands/update_name.h"
#include "commands/update_path_text.h"
#include "commands/update_slot.h"

namespace commands {

Outcome update_begin(shell::Invocation& call) {
  DownloadSlot& slot = download_slot(*call.app);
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
        return std::nullopt;
      })) {
    return *failure;
  }
  return path_text(path);
}

}  // namespace commands
