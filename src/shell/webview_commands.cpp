// plugin:webview|get_all_webviews, webview_position {label?}, webview_size {label?},
// internal_toggle_devtools. Every window holds one webview of the window's label.
// Developer tools are not built in: the release build has no inspector.
#include "shell/core_call.h"
#include "shell/core_commands.h"

namespace shell {
namespace {

using nlohmann::json;

json all_webviews(const detail::WindowRegistry& windows) {
  json out = json::array();
  for (const auto& core : windows.all()) {
    if (core->webview) out.push_back({{"label", core->label}, {"windowLabel", core->label}});
  }
  return out;
}

}  // namespace

void run_webview_command(Application::Impl& impl, std::string_view command, Invocation& call) {
  if (command == "get_all_webviews") return answer_json(call, all_webviews(impl.windows));
  if (command == "internal_toggle_devtools") {
    return call.reply.reject(call.command + ": developer tools are off in this build");
  }
  if (command != "webview_position" && command != "webview_size") return call.reply.reject(not_supported(call));
  answer_call(call, [&] {
    auto core = target_window(impl, call);
    GtkWidget* webview = GTK_WIDGET(core->webview);
    const int scale = gtk_widget_get_scale_factor(webview);
    if (command == "webview_size") {
      return answer_json(call, {{"width", gtk_widget_get_allocated_width(webview) * scale},
                                {"height", gtk_widget_get_allocated_height(webview) * scale}});
    }
    // Where the webview sits in its window's client area.
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(webview, GTK_WIDGET(core->window), 0, 0, &x, &y);
    answer_json(call, {{"x", x * scale}, {"y", y * scale}});
  });
}

}  // namespace shell
