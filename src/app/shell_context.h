// What the program hands the shell: the built-in configuration behind the
// shell's interfaces, the command dispatcher and the setup step.
#pragma once

#include "config/built_in_context.h"
#include "shell/context.h"

namespace app {

// Serves the built-in assets decompressed, checks every call against the
// permission authority, and dispatches own commands to the program's table.
shell::ShellContext make_shell_context(const config::BuiltInContext& built, shell::SetupStep setup);

}  // namespace app
