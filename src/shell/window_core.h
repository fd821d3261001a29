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

#include "url/url.h"

namespace shell::detail {

struct WindowCore {
  explicit WindowCore(std::string l) : label(std::move(l)) {}

  const std::string label;
  GtkWindow* window = nullptr;       // null once the window is destroyed
  WebKitWebView* webview = nullptr;  // likewise
  std::vector<std::function<void()>> focus_handlers;
  // The inner size last asked for, until a configure event reports it.
  std::optional<std::pair<int, int>> requested_size;
  // The webview's address, parsed when a page commits, and the text it was parsed
  // from (see page_address).
  std::string address_text;
  std::optional<url::Url> address;
};

// The webview's current address (webkit_web_view_get_uri: during a navigation the
// committed page's, until the new page commits), parsed. Parsed again only when the
// webview's text differs from the one last parsed: at a commit, or after a
// navigation inside the page.
const std::optional<url::Url>& page_address(WindowCore& core);

}  // namespace shell::detail
