// The watch for a sign-out made by another shell: when the sign-out stamp in the
// sign-in directory grows past the one this process has acted on, window main's
// website data is wiped and it loads its start address again, so that the page
// shows the platform's sign-in wall.
#pragma once

#include <optional>
#include <string>

#include "shell/application.h"
#include "shell/window.h"

namespace app {

// Acts once per new stamp (claimed on signin::seen_signed_out_at()): logs, clears
// the webview's website data and navigates it to `start_url`. Gives whether the
// window is still there to be watched. Any thread.
bool check_signed_out_elsewhere(shell::WindowRef& window, const std::string& start_url);

// Checks every 1.5 s, the first time 1.5 s after it starts, until a check finds
// the window gone. The body of a plain thread.
void watch_sign_out(shell::WindowRef window, std::string start_url);

// Runs the check each time window main gains the input focus, and starts the
// watcher thread (never joined). Nothing on success, else
// "failed to spawn thread: <system error>".
std::optional<std::string> attach_sign_out_watch(shell::Application& app, shell::WindowRef window,
                                                 const std::string& start_url);

}  // namespace app
