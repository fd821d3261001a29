// Starting the programs the commands run (the speech tool, installers, a second
// copy of the program): always an argument vector, never a shell command line.
// Every child starts with no blocked signal, every signal at its default handling,
// and no descriptor of ours beyond the three standard streams.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace commands {

struct ChildSetup {
  bool search_path = false;       // argv[0] is a name looked up on PATH
  bool discard_output = false;    // standard output and error on the null device
};

struct ChildResult {
  int spawn_error = 0;   // errno when the process could not be started, else 0
  bool exited = false;   // ended by exit() rather than by a signal
  int exit_status = 0;   // when exited
};

// Starts argv (argv[0] is the program): 0 with *pid set, or the errno of a failed start.
int spawn_child(const std::vector<std::string>& argv, ChildSetup setup, pid_t* pid);

// Runs argv and waits for it to end.
ChildResult run_and_wait(const std::vector<std::string>& argv, ChildSetup setup);

// Runs argv and waits for it to end, but no longer than `limit`: a child still
// running then is left to finish and collected in the background (the result
// then has exited false).
ChildResult run_and_wait_at_most(const std::vector<std::string>& argv, ChildSetup setup,
                                 std::chrono::milliseconds limit);

// Starts argv and returns without waiting: 0, or the errno of a failed start. A
// thread of its own collects the child when it ends, so that it leaves no zombie.
int start_detached(const std::vector<std::string>& argv, ChildSetup setup);

}  // namespace commands
