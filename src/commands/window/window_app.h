// tirsa_open_app_window: a second, independent copy of the program, started on an
// https page of the panel host.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "bridge/args.h"
#include "bridge/payload.h"
#include "commands/command_error.h"
#include "commands/reply.h"
#include "shell/invocation.h"

namespace commands {

// The one argument, `url`.
bridge::ArgResult<std::string> read_open_app_window_url(const bridge::Payload& payload);

// The checked address in the parser's form: what the copy gets as its only argument.
// Starts with "https://", so it can never be read as an option.
std::variant<std::string, CommandError> app_window_address(std::string_view panel_address,
                                                           std::string_view address);

// The path of the running program (the target of /proc/self/exe).
std::variant<std::string, CommandError> own_executable_path();

// Starts `program` with the one argument `argument` (no shell), with this process's
// environment, working directory and standard streams; does not wait for it.
std::optional<CommandError> start_app_copy(const std::string& program, const std::string& argument);

// The command's body, on the main thread.
Outcome open_app_window(shell::Invocation& call);

}  // namespace commands
