// Access to the download slot under its lock, with its poisoned mark.
#pragma once

#include <exception>
#include <mutex>
#include <optional>
#include <string>

#include "commands/command_error.h"
#include "commands/download_slot.h"

namespace shell {
class Application;
}

namespace commands {

// The application's slot (registered by the setup step; registered here should it
// be missing).
DownloadSlot& download_slot(shell::Application& app);

// Runs fn(slot) with the slot's lock held; fn gives std::optional<CommandError>.
// A poisoned slot gives "state poisoned" and fn does not run. A fault (exception)
// inside fn poisons the slot for the rest of the process and is answered with its
// text.
template <class F>
std::optional<CommandError> with_slot(DownloadSlot& slot, F&& fn) {
  std::lock_guard lock(slot.mutex);
  if (slot.poisoned) return CommandError{"state poisoned"};
  try {
    return fn(slot);
  } catch (const std::exception& fault) {
    slot.poisoned = true;
    return CommandError{std::string("internal fault: ") + fault.what()};
  } catch (...) {
    slot.poisoned = true;
    return CommandError{"internal fault"};
  }
}

}  // namespace commands
