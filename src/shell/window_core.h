// What the shell keeps of one window. The label is fixed; everything else is
// touched on the main thread only.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace shell::detail {

struct WindowCore {
  explicit WindowCore(std::string l) : label(std::move(l)) {}

  const std::string label;
  GtkWindow* window = nullptr;       // null once the window is destroyed
  WebKitWebView* webview = nullptr;  // likewise
  std::vector<std::function<void()>> focus_handlers;
  // The inner size last asked for, until a configure event reports it.
  std::optional<std::pair<int, int>> requested_size;
};

}  // namespace shell::detail
