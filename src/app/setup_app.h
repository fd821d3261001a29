// The setup step: runs once on the main thread when the application is ready.
#pragma once

#include <optional>
#include <string>

#include "app/hand_off_in_advance.h"
#include "shell/application.h"
#include "shell/window_settings.h"

namespace app {

// What start-up hands the setup step: the window title (moved into the window),
// the start address, which lives as long as the process, and the shared sign-in's
// hand-off, which runs in the step itself unless it was begun in advance.
struct SetupCapture {
  std::string title;
  const std::string& start_url;
  HandOffInAdvance& hand_off;
};

// Window main's settings for the address to load and its one page script.
shell::WindowSettings main_window_settings(std::variant<std::string, shell::AssetPath> address,
                                           std::string title, std::string page_script);

// Registers the shared state, builds window main and gives its webview the media
// settings and the permission policy. Nothing on success, else the display text.
std::optional<std::string> setup_app(shell::Application& app, SetupCapture capture);

}  // namespace app
