// The handler of every own command that a page calls.
#pragma once

#include "shell/invocation.h"

namespace commands {

// True when the name is one the program handles: the command has then answered
// (synchronous) or has been started on the worker pool and will answer. False for
// any other name, with the reply untouched, so that the shell rejects the call.
bool dispatch_command(shell::Invocation& call);

}  // namespace commands
