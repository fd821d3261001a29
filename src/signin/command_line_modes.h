// The one-shot command-line modes: report whether a shared sign-in exists, or sign
// the user out of it on this machine. Each prints one line and returns the
// process's exit status; neither consults TIRSA_SHARED_SIGNIN or needs a display.
#pragma once

namespace signin {

// "shared sign-in: signed in" or "shared sign-in: signed out" on standard output
// (a store that cannot be read counts as signed out). Returns 0.
int print_signin_state();

// "shared sign-in: signed out (record removed|no record)" on standard output and
// 0, or "shared sign-in: sign-out failed (<code>)" on standard error and 2.
int sign_out_from_command_line();

}  // namespace signin
