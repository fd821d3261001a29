/*
 * Brings window operations to the main thread, where GTK must be used. Those built on run_op wait
 * for the outcome: nullopt means done, a string says why not. with_webview and on_focus only post
 * their work and return what post reports. The functions handed over share ownership of the
 * WindowCore or run while it is held, and test its window or webview pointer when they run, as
 * either may be gone by then.
 */
#include "shell/window.h"

#include <cmath>

#include "shell/main_thread.h"
#include "shell/window_core.h"

namespace shell {
namespace {

constexpr std::string_view kEndedText = "the application has ended";

std::string gone_text(const std::string& label) { return "window `" + label + "` no longer exists"; }

// GTK sizes are logical, so no scale factor is applied. Halves round away from zero: 799.5 gives
// 800, where a bare cast gives 799.
int pixels(double logical) { return static_cast<int>(std::lround(logical)); }

}  // namespace

WindowRef::WindowRef(std::shared_ptr<detail::WindowCore> core, std::shared_ptr<MainQueue> main)
    : core_(std::move(core)), main_(std::move(main)) {}

const std::string& WindowRef::label() const { return core_->label; }

// op(GtkWindow*) -> std::optional<std::string>, run on the main thread while the
// window exists.
template <class F>
std::optional<std::string> WindowRef::run_op(F op) {
  auto core = core_;
  // Refers to op and core in this stack frame, so it must not run after call has returned.
  auto result = main_->call([&]() -> std::optional<std::string> {
    if (!core->window) return gone_text(core->label);
    return op(core->window);
  });
  // An empty outer result means the operation gave no answer, unlike an inner nullopt, which is
  // success.
  if (!result) return std::string(kEndedText);
  return *result;
}

std::optional<std::string> WindowRef::show() {
  return run_op([](GtkWindow* w) -> std::optional<std::string> {
    gtk_widget_show(GTK_WIDGET(w));
    return std::nullopt;
  });
}

std::optional<std::string> WindowRef::focus() {
  return run_op([](GtkWindow* w) -> std::optional<std::string> {
    gtk_window_present(w);
    return std::nullopt;
  });
}

std::optional<std::string> WindowRef::set_fullscreen(bool on) {
  return run_op([on](GtkWindow* w) -> std::optional<std::string> {
    // Only a request to the window manager, so nullopt does not prove that the state has changed.
    if (on) gtk_window_fullscreen(w);
    else gtk_window_unfullscreen(w);
    return std::nullopt;
  });
}

std::optional<std::string> WindowRef::maximize() {
  return run_op([](GtkWindow* w) -> std::optional<std::string> {
    gtk_window_maximize(w);
    return std::nullopt;
  });
}

std::optional<std::string> WindowRef::unmaximize() {
  return run_op([](GtkWindow* w) -> std::optional<std::string> {
    gtk_window_unmaximize(w);
    return std::nullopt;
  });
}

std::optional<std::string> WindowRef::set_inner_size(double width, double height) {
  // !(width > 0) also catches NaN, for which width <= 0 would be false; infinity is left to
  // isfinite.
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
    return "invalid window size " + std::to_string(width) + " x " + std::to_string(height);
  }
  auto core = core_;
  return run_op([&, core](GtkWindow* w) -> std::optional<std::string> {
    gtk_window_resize(w, pixels(width), pixels(height));
    // Remembered for center, which may run before the new size is reported.
    core->requested_size = {pixels(width), pixels(height)};
    return std::nullopt;
  });
}

std::optional<std::string> WindowRef::center() {
  auto core = core_;
  return run_op([core](GtkWindow* w) -> std::optional<std::string> {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(w));
    // A window not yet realized has no GdkWindow, so the primary monitor is taken; that can be
    // null too, hence the fallback to the first one.
    GdkMonitor* monitor = surface ? gdk_display_get_monitor_at_window(display, surface)
                                  : gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return std::string("no monitor to centre the window on");
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    int width = 0, height = 0;
    gtk_window_get_size(w, &width, &height);
    // A resize just asked for is not yet reported back by the window manager.
    if (core->requested_size) std::tie(width, height) = *core->requested_size;
    // With a work area of 1920 x 1050 at 0,30 and a window of 800 x 600, x is 1120 / 2 = 560 and y
    // is 30 + 450 / 2 = 255.
    gtk_window_move(w, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
    return std::nullopt;
  });
}

std::optional<std::string> WindowRef::set_decorated(bool on) {
  return run_op([on](GtkWindow* w) -> std::optional<std::string> {
    gtk_window_set_decorated(w, on);
    return std::nullopt;
  });
}

std::optional<std::string> WindowRef::close() {
  return run_op([](GtkWindow* w) -> std::optional<std::string> {
    // Acts like the window's close button: a delete-event handler can still keep the window, so
    // nullopt means asked, not closed.
    gtk_window_close(w);
    return std::nullopt;
  });
}

std::optional<std::string> WindowRef::current_url() {
  auto core = core_;
  auto result = main_->call([core]() -> std::optional<std::string> {
    if (!core->webview) return std::nullopt;
    const char* uri = webkit_web_view_get_uri(core->webview);
    if (!uri) return std::nullopt;
    // Copied on the main thread, because the text belongs to the webview.
    return std::string(uri);
  });
  // nullopt covers three cases: no webview, no address yet, or no result from the main thread.
  return result ? *result : std::nullopt;
}

bool WindowRef::with_webview(std::function<void(WebKitWebView*)> fn) {
  // The captures own what they use, so this WindowRef may be gone when the function runs.
  return main_->post([core = core_, fn = std::move(fn)] {
    if (core->webview) fn(core->webview);
  });
}

bool WindowRef::load_url(std::string address) {
  return with_webview([address = std::move(address)](WebKitWebView* webview) {
    webkit_web_view_load_uri(webview, address.c_str());
  });
}

bool WindowRef::clear_website_data() {
  return with_webview([](WebKitWebView* webview) {
    WebKitWebsiteDataManager* data = webkit_web_view_get_website_data_manager(webview);
    // A timespan of 0 clears data of every age; with no callback, completion and errors go
    // unreported.
    webkit_website_data_manager_clear(data, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr, nullptr, nullptr);
  });
}

bool WindowRef::on_focus(std::function<void()> handler) {
  return main_->post([core = core_, handler = std::move(handler)] {
    // Handlers add up: registering one twice stores it twice.
    if (core->window) core->focus_handlers.push_back(handler);
  });
}

}  // namespace shell
