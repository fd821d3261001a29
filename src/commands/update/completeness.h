// Whether a received installer file is whole before it is verified and started.
#pragma once

#include <cstdint>
#include <optional>

#include "commands/command_error.h"

namespace commands {

// file_length: the file's length, nullopt when it cannot be had. "incomplete
// download" when it is missing, 0 or not `received`; "size mismatch" when the
// announced total (0: unknown) is not `received`.
std::optional<CommandError> check_download_complete(std::optional<uint64_t> file_length, uint64_t total,
                                                    uint64_t received);

}  // namespace commands
