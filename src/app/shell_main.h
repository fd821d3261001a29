// The program's main function.
#pragma once

namespace app {

// Checks the arguments, runs a command-line mode or starts the windowed
// application, and returns the process's exit status: the mode's, 101 for a
// failed start-up, or the event loop's code.
int shell_main(int argc, char** argv);

}  // namespace app
