#include "commands/gate.h"

#include "commands/own_page.h"

namespace commands {

Outcome gate_open(shell::WindowRef& window) {
  if (!is_own_page(window)) return CommandError{"gate: not the application's own page"};
  if (auto failure = window.show()) return CommandError{std::move(*failure)};
  return Nothing{};
}

Outcome app_ready(shell::WindowRef& window) {
  if (!is_own_page(window)) return CommandError{"ready: not the application's own page"};
  return Nothing{};
}

}  // namespace commands
