// The gate and ready commands: little more than the own-page check.
#pragma once

#include "commands/reply.h"
#include "shell/window.h"

namespace commands {

// tirsa_gate_open and tirsa_gate_show: shows the calling window when it holds the
// application's own page.
Outcome gate_open(shell::WindowRef& window);

// tirsa_app_ready: null for the application's own page, an error otherwise.
Outcome app_ready(shell::WindowRef& window);

}  // namespace commands
