// Media settings and the permission policy of window main's webview.
#pragma once

#include <optional>
#include <string>

#include <webkit2/webkit2.h>

namespace app {

// Turns WebRTC and media streams on in the webview's settings.
void enable_media_capture(WebKitWebView* view);

// Connects on_permission_request to "permission-request"; the connection owns
// `permission_host` and frees it when the webview goes.
void connect_permission_handler(WebKitWebView* view, std::optional<std::string> permission_host);

// Decides by permission_decision() and always returns TRUE: no other handler and
// no default handling runs.
gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request,
                               gpointer permission_host);

}  // namespace app
