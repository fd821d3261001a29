// The program's own commands: the names the dispatcher handles, how each runs,
// and its body.
#pragma once

#include <string_view>

#include "commands/reply.h"
#include "shell/invocation.h"

namespace commands {

enum class CommandKind {
  Synchronous,   // runs on the main thread and answers before the dispatcher returns
  Asynchronous,  // runs as a task on the worker pool and answers from there
};

using CommandBody = Outcome (*)(shell::Invocation& call);

struct CommandEntry {
  std::string_view name;
  CommandKind kind;
  CommandBody body;  // nullptr: the command's body is not part of the program yet
};

// The entry whose name equals `name` byte for byte (no trimming, case-sensitive),
// or nullptr. Entries without a body are returned too.
const CommandEntry* find_command(std::string_view name);

}  // namespace commands
