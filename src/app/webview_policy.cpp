/*
 * Switches on media capture for a webview and answers its permission requests.
 * connect_permission_handler() stores a host with the signal connection; for each request,
 * on_permission_request() passes the page's address, that host and the request's kind to
 * permission_decision(), then allows or denies.
 */
#include "app/webview_policy.h"

#include "app/permission_decision.h"

namespace app {

namespace {

using PermissionHost = std::optional<std::string>;

PermissionKind kind_of(WebKitPermissionRequest* request) {
  const GType type = G_OBJECT_TYPE(request);
  if (g_type_is_a(type, webkit_geolocation_permission_request_get_type())) {
    return PermissionKind::Geolocation;
  }
  if (g_type_is_a(type, webkit_user_media_permission_request_get_type())) {
    return PermissionKind::UserMedia;
  }
  // Other kinds are not refused here: they go to permission_decision() as well.
  return PermissionKind::Other;
}

void free_permission_host(gpointer data, GClosure*) { delete static_cast<PermissionHost*>(data); }

}  // namespace

void enable_media_capture(WebKitWebView* view) {
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  if (settings == nullptr) return;
  webkit_settings_set_enable_webrtc(settings, TRUE);
  webkit_settings_set_enable_media_stream(settings, TRUE);
}

void connect_permission_handler(WebKitWebView* view, std::optional<std::string> permission_host) {
  // The heap copy of the host belongs to the closure: GLib calls free_permission_host when the
  // closure goes, so nothing else may delete it.
  g_signal_connect_data(view, "permission-request", G_CALLBACK(on_permission_request),
                        new PermissionHost(std::move(permission_host)), free_permission_host,
                        GConnectFlags(0));
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request,
                               gpointer permission_host) {
  // Null when the view has no address yet; it is passed on as nullopt, since a string_view cannot
  // be built from null.
  const gchar* uri = webkit_web_view_get_uri(view);
  const auto decision = permission_decision(
      uri ? std::optional<std::string_view>(uri) : std::nullopt,
      *static_cast<const PermissionHost*>(permission_host), kind_of(request));
  if (decision == PermissionDecision::Allow) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

}  // namespace app
