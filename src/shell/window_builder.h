// Making the toolkit window and its webview from WindowSettings.
#pragma once

#include <memory>
#include <string>

#include "shell/window_core.h"
#include "shell/window_settings.h"

namespace shell::detail {

// What a window tells the application about itself. Main thread.
class WindowListener {
 public:
  virtual void page_message(const std::shared_ptr<WindowCore>& core, JSCValue* message,
                            WebKitScriptMessageReply* reply) = 0;
  virtual void page_committed(WindowCore& core) = 0;  // a new document replaced the old
  virtual void window_destroyed(WindowCore& core) = 0;

 protected:
  ~WindowListener() = default;
};

// Builds, loads and (when asked) shows the window. page_api_script runs first, then
// the settings' page scripts, all at document start in the top frame only.
std::shared_ptr<WindowCore> create_window(const WindowSettings& settings, const std::string& page_api_script,
                                          WindowListener& listener);

}  // namespace shell::detail
