// Starting the short-lived helper processes of the speech commands: an argument
// vector looked up on the search path, never a shell command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace commands {

// Where a child's standard output and standard error go; standard input is
// always inherited.
enum class ChildOutput {
  Inherited,
  Discarded,  // the null device
};

struct ChildResult {
  int spawn_error = 0;   // errno when the process could not be started, else 0
  bool exited = false;   // ended by exit() rather than by a signal
  int exit_status = 0;   // when exited
};

// Runs `program` (looked up on PATH) with `args` and waits for it to end.
ChildResult run_and_wait(std::string_view program, const std::vector<std::string>& args,
                         ChildOutput output);

// Starts `program` with `args` and returns without waiting: 0, or the errno of a
// failed start. The finished process is collected on the main loop.
int start_detached(std::string_view program, const std::vector<std::string>& args,
                   ChildOutput output);

}  // namespace commands
