#include "commands/dispatcher.h"

#include <memory>

#include "commands/command_table.h"
#include "shell/application.h"

namespace commands {

bool dispatch_command(shell::Invocation& call) {
  const CommandEntry* entry = find_command(call.command);
  if (entry == nullptr || entry->body == nullptr) return false;
  if (entry->kind == CommandKind::Synchronous) {
    answer(call.reply, entry->body(call));
    return true;
  }
  // The task owns the call; should the pool refuse it, the reply rejects as the
  // call is dropped.
  auto owned = std::make_shared<shell::Invocation>(std::move(call));
  owned->app->spawn([owned, body = entry->body] { answer(owned->reply, body(*owned)); });
  return true;
}

}  // namespace commands
