/*
 * Builds a toolkit window around a webview and routes their signals to a WindowListener. One
 * heap-allocated Binding is the data pointer of the signal handlers and ties the core and the
 * listener together; the window frees it when finalised. create_window fills the core and connects
 * the load, focus, size and destroy handlers before it starts the first load. on_destroy ends the
 * core's use: it clears both pointers, which other code tests to learn that the window is gone.
 */
#include "shell/window_builder.h"

#include <cmath>

#include "shell/caller_check.h"
#include "shell/page_api_script.h"

namespace shell::detail {
namespace {

// Owned by the toolkit window (freed when it is finalised).
struct Binding {
  // This reference keeps the core alive for as long as a signal can reach the binding, even after
  // other holders have dropped it.
  std::shared_ptr<WindowCore> core;
  // Not owned: the listener has to outlive the window.
  WindowListener* listener;
  WebKitUserContentManager* content = nullptr;
  gulong message_handler = 0;
};

// Rounds to the nearest whole pixel, halves away from zero: 800.5 gives 801.
int pixels(double logical) { return static_cast<int>(std::lround(logical)); }

// The manager takes its own reference to the script, so the one made here is dropped. Scripts run
// in the order they are added.
void add_script(WebKitUserContentManager* content, const std::string& source) {
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* b = static_cast<Binding*>(data);
  if (b->core->webview) b->listener->page_message(b->core, message, reply);
  return TRUE;  // answered by the bridge, now or later
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* b = static_cast<Binding*>(data);
  // The other load events (started, redirected, finished) leave the document as it is; only a
  // commit replaces it.
  if (event == WEBKIT_LOAD_COMMITTED) b->listener->page_committed(*b->core);
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
  auto* b = static_cast<Binding*>(data);
  // A copy: a handler may add handlers.
  auto handlers = b->core->focus_handlers;
  for (auto& handler : handlers) handler();
  return FALSE;
}

gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
  // A report of another size leaves the request standing: with 800x600 asked for, an event of
  // 640x480 changes nothing and one of 800x600 clears it.
  auto& requested = static_cast<Binding*>(data)->core->requested_size;
  if (requested && requested->first == event->width && requested->second == event->height) requested.reset();
  // FALSE lets the toolkit's own handling of the event go on.
  return FALSE;
}

void on_destroy(GtkWidget*, gpointer data) {
  auto* b = static_cast<Binding*>(data);
  // The destroy signal can be emitted more than once; the cleared pointer makes later runs do
  // nothing.
  if (!b->core->window) return;
  // The content manager may outlive the window: no page message may arrive for it.
  g_signal_handler_disconnect(b->content, b->message_handler);
  // Both pointers are cleared before the listener is called, so it already sees the window as
  // gone.
  b->core->window = nullptr;
  b->core->webview = nullptr;
  b->listener->window_destroyed(*b->core);
}

// Leading slashes are dropped so that exactly one follows the host: "index.html" and
// "//index.html" give the same address.
std::string asset_address(const std::string& path) {
  std::string_view rest = path;
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  return std::string(kAssetScheme) + "://" + std::string(kAssetHost) + "/" + std::string(rest);
}

}  // namespace

std::shared_ptr<WindowCore> create_window(const WindowSettings& settings, const std::string& page_api_script,
                                          WindowListener& listener) {
  auto core = std::make_shared<WindowCore>(settings.label);
  auto* binding = new Binding{core, &listener};

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  add_script(content, page_api_script);
  for (const auto& source : settings.page_scripts) add_script(content, source);
  const std::string handler(kBridgeHandlerName);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler.c_str(), nullptr);
  binding->content = content;
  binding->message_handler = g_signal_connect(content, ("script-message-with-reply-received::" + handler).c_str(),
                                              G_CALLBACK(on_message), binding);

  auto* webview = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
  g_object_unref(content);  // the webview holds it
  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // From here the window owns the binding. Finalisation comes after the destroy signal, so
  // on_destroy can still use it.
  g_object_set_data_full(G_OBJECT(window), "shell-window-binding", binding,
                         [](gpointer p) { delete static_cast<Binding*>(p); });
  core->window = window;
  core->webview = webview;

  gtk_window_set_title(window, settings.title.c_str());
  gtk_window_set_default_size(window, pixels(settings.width), pixels(settings.height));
  if (settings.min_size) {
    // The minimum is set on the webview, not the window, so it bounds the page area.
    gtk_widget_set_size_request(GTK_WIDGET(webview), pixels(settings.min_size->first),
                                pixels(settings.min_size->second));
  }
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(webview));
  // Connected before the load below, so that the first commit is reported too.
  g_signal_connect(webview, "load-changed", G_CALLBACK(on_load_changed), binding);
  g_signal_connect(window, "focus-in-event", G_CALLBACK(on_focus_in), binding);
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), binding);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), binding);

  if (const auto* remote = std::get_if<std::string>(&settings.address)) {
    webkit_web_view_load_uri(webview, remote->c_str());
  } else {
    webkit_web_view_load_uri(webview, asset_address(std::get<AssetPath>(settings.address).path).c_str());
  }

  if (settings.maximized) gtk_window_maximize(window);
  // Has to be set before the window is mapped, since it takes effect at that moment.
  if (!settings.focused) gtk_window_set_focus_on_map(window, FALSE);
  gtk_widget_show(GTK_WIDGET(webview));
  if (settings.focused) gtk_widget_grab_focus(GTK_WIDGET(webview));
  if (settings.visible) {
    // Presenting also raises the window and asks for the focus; a plain show leaves that to the
    // setting above.
    if (settings.focused) gtk_window_present(window);
    else gtk_widget_show(GTK_WIDGET(window));
  }
  return core;
}

}  // namespace shell::detail
