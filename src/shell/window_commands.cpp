// plugin:window|… : the state of a window as the window manager and the toolkit
// report it, the display's monitors, the open windows, and
// internal_toggle_maximize. Every command but get_all_windows takes an optional
// `label` naming another open window. Sizes and positions are physical pixels.
#include <algorithm>
#include <cctype>

#include "shell/core_call.h"
#include "shell/core_commands.h"
#include "shell/monitors.h"
#include "shell/x11_geometry.h"

namespace shell {
namespace {

using nlohmann::json;

json point(int x, int y) { return {{"x", x}, {"y", y}}; }

// A window that is not realized yet has no surface, and reports every state as off.
bool has_state(GtkWindow* w, GdkWindowState state) {
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(w));
  return surface && (gdk_window_get_state(surface) & state) != 0;
}

// The toolkit tracks "above" only as the program set it; the window manager's own
// _NET_WM_STATE says what it does, where the display has one.
bool is_above(GtkWindow* w) {
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(w));
  if (!surface) return false;
  GdkAtom type;
  gint format = 0, length = 0;
  guchar* data = nullptr;
  // Fails where the property is missing, for example on a display without such properties; the
  // state the toolkit tracks is used then.
  if (!gdk_property_get(surface, gdk_atom_intern_static_string("_NET_WM_STATE"), GDK_SELECTION_TYPE_ATOM, 0, 1024,
                        FALSE, &type, &format, &length, &data)) {
    return has_state(w, GDK_WINDOW_STATE_ABOVE);
  }
  const GdkAtom above = gdk_atom_intern_static_string("_NET_WM_STATE_ABOVE");
  const auto* atoms = reinterpret_cast<const GdkAtom*>(data);
  // For atoms the length is given in bytes: with 8-byte atoms, a length of 24 means three entries.
  const auto* end = atoms + length / sizeof(GdkAtom);
  const bool found = std::find(atoms, end, above) != end;
  // The property data is a copy that belongs to the caller.
  g_free(data);
  return found;
}

using Flag = bool (*)(GtkWindow*);

// The yes/no commands. Each row pairs a command name with the function that answers it, so a new
// question needs only a row here and no branch in run_window_command.
constexpr std::pair<std::string_view, Flag> kFlags[] = {
    {"is_maximized", [](GtkWindow* w) { return has_state(w, GDK_WINDOW_STATE_MAXIMIZED); }},
    {"is_minimized", [](GtkWindow* w) { return has_state(w, GDK_WINDOW_STATE_ICONIFIED); }},
    {"is_fullscreen", [](GtkWindow* w) { return has_state(w, GDK_WINDOW_STATE_FULLSCREEN); }},
    {"is_always_on_top", is_above},
    {"is_focused", [](GtkWindow* w) { return gtk_window_is_active(w) != FALSE; }},
    // Shown; a minimized window is still visible.
    {"is_visible", [](GtkWindow* w) { return gtk_widget_get_visible(GTK_WIDGET(w)) != FALSE; }},
    {"is_decorated", [](GtkWindow* w) { return gtk_window_get_decorated(w) != FALSE; }},
    {"is_resizable", [](GtkWindow* w) { return gtk_window_get_resizable(w) != FALSE; }},
    // The toolkit offers maximizing for resizable windows, and minimizing always.
    {"is_maximizable", [](GtkWindow* w) { return gtk_window_get_resizable(w) != FALSE; }},
    {"is_minimizable", [](GtkWindow*) { return true; }},
    {"is_closable", [](GtkWindow* w) { return gtk_window_get_deletable(w) != FALSE; }},
    {"is_enabled", [](GtkWindow* w) { return gtk_widget_get_sensitive(GTK_WIDGET(w)) != FALSE; }},
};

// Finds "dark" anywhere in the name, in any case: "Adwaita-dark" and "Adwaita:Dark" both match.
// The lambda takes an unsigned char because tolower is undefined for negative values.
bool names_dark(std::string_view theme) {
  std::string lower(theme);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("dark") != std::string::npos;
}

// GTK_THEME ("Name" or "Name:variant") overrides the theme the settings name.
std::string theme(GtkWidget* widget) {
  gboolean prefer_dark = FALSE;
  gchar* name = nullptr;
  // The theme name arrives as a newly allocated copy, or null when the setting has none. It is
  // freed only after the test below has read it.
  g_object_get(gtk_widget_get_settings(widget), "gtk-application-prefer-dark-theme", &prefer_dark,
               "gtk-theme-name", &name, nullptr);
  const char* forced = g_getenv("GTK_THEME");
  // An empty GTK_THEME counts as unset. With GTK_THEME=Adwaita:dark the answer is dark even if the
  // settings name plain Adwaita; the dark preference is enough by itself, whatever the names say.
  const bool dark = prefer_dark || names_dark(forced && *forced ? forced : name ? name : "");
  g_free(name);
  return dark ? "dark" : "light";
}

// The client area (inner) or the frame the window manager adds (outer), in
// physical pixels; before the window is realized both are the size and position
// asked of the window manager.
GdkRectangle area(GtkWindow* w, bool outer, int scale) {
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(w));
  // These numbers are physical pixels already, so they are returned before the scaling at the end.
  if (auto exact = x11_window_areas(surface)) return outer ? exact->outer : exact->inner;
  GdkRectangle r{};
  if (!surface) {
    // Without a surface there is no frame to measure, so outer makes no difference here.
    gtk_window_get_position(w, &r.x, &r.y);
    gtk_window_get_size(w, &r.width, &r.height);
  } else if (outer) {
    gdk_window_get_frame_extents(surface, &r);
  } else {
    gdk_window_get_origin(surface, &r.x, &r.y);
    r.width = gdk_window_get_width(surface);
    r.height = gdk_window_get_height(surface);
  }
  // The toolkit's values are logical pixels: 400x300 at scale 2 becomes 800x600, and the position
  // is scaled the same way.
  return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

// Uses the X server's exact position where there is one; otherwise the toolkit's logical position
// times the scale. A seat without a pointer gives 0, 0.
json cursor_position(GtkWidget* widget, int scale) {
  GdkDisplay* display = gtk_widget_get_display(widget);
  if (auto exact = x11_pointer(display)) return point(exact->x, exact->y);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  int x = 0, y = 0;
  if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
  return point(x * scale, y * scale);
}

json window_labels(const detail::WindowRegistry& windows) {
  json labels = json::array();
  for (const auto& core : windows.all()) {
    // A core can outlast its window; those whose window is destroyed are left out.
    if (core->window) labels.push_back(core->label);
  }
  return labels;
}

// Decides from the state the window has now. A window that cannot be resized is left alone, in
// line with what is_maximizable reports.
void toggle_maximize(GtkWindow* w) {
  if (!gtk_window_get_resizable(w)) return;
  if (has_state(w, GDK_WINDOW_STATE_MAXIMIZED)) gtk_window_unmaximize(w);
  else gtk_window_maximize(w);
}

// The commands answered by a branch of their own in run_window_command. A name added here needs
// its branch there too: one without would fall through to the last step and toggle the window's
// maximized state.
constexpr std::string_view kNames[] = {
    "title",          "inner_size",      "outer_size",         "inner_position",  "outer_position",
    "scale_factor",   "theme",           "cursor_position",    "current_monitor", "primary_monitor",
    "available_monitors", "monitor_from_point", "internal_toggle_maximize"};

}  // namespace

// Settles what needs no window first: the two unavailable commands, the list of labels, and
// unknown names, which are rejected before any target is looked up. The rest runs inside
// answer_call against the target window.
void run_window_command(Application::Impl& impl, std::string_view command, Invocation& call) {
  if (command == "activity_name" || command == "scene_identifier") return call.reply.reject(not_available(call));
  if (command == "get_all_windows") return answer_json(call, window_labels(impl.windows));
  const auto flag = std::find_if(std::begin(kFlags), std::end(kFlags), [&](auto& f) { return f.first == command; });
  if (flag == std::end(kFlags) && std::find(std::begin(kNames), std::end(kNames), command) == std::end(kNames)) {
    return call.reply.reject(not_supported(call));
  }
  answer_call(call, [&] {
    // Holding the shared pointer in a local keeps the core alive until the command has been
    // answered.
    auto core = target_window(impl, call);
    GtkWindow* w = core->window;
    GtkWidget* widget = GTK_WIDGET(w);
    GdkDisplay* display = gtk_widget_get_display(widget);
    const int scale = gtk_widget_get_scale_factor(widget);

    if (flag != std::end(kFlags)) return answer_json(call, flag->second(w));
    if (command == "title") {
      // The toolkit returns null for a window that was never given a title; the page gets an empty
      // string.
      const char* title = gtk_window_get_title(w);
      return answer_json(call, title ? title : "");
    }
    if (command == "inner_size" || command == "outer_size") {
      const GdkRectangle r = area(w, command == "outer_size", scale);
      return answer_json(call, {{"width", r.width}, {"height", r.height}});
    }
    if (command == "inner_position" || command == "outer_position") {
      const GdkRectangle r = area(w, command == "outer_position", scale);
      return answer_json(call, point(r.x, r.y));
    }
    if (command == "scale_factor") return answer_json(call, static_cast<double>(scale));
    if (command == "theme") return answer_json(call, theme(widget));
    if (command == "cursor_position") return answer_json(call, cursor_position(widget, scale));
    if (command == "current_monitor") {
      // An unrealized window is on no monitor yet, so null is passed on in its place.
      GdkWindow* surface = gtk_widget_get_window(widget);
      return answer_json(call, monitor_json(surface ? gdk_display_get_monitor_at_window(display, surface) : nullptr));
    }
    // The toolkit may know no primary monitor, in which case this passes null as well.
    if (command == "primary_monitor") return answer_json(call, monitor_json(gdk_display_get_primary_monitor(display)));
    if (command == "available_monitors") return answer_json(call, all_monitors_json(display));
    if (command == "monitor_from_point") {
      // The coordinates are handed on as the page gave them; no scale is applied here.
      const double x = arg(bridge::read_f64(call.payload, call.command, "x"));
      const double y = arg(bridge::read_f64(call.payload, call.command, "y"));
      return answer_json(call, monitor_json(monitor_holding(display, x, y)));
    }
    // internal_toggle_maximize is the one name left at this point.
    toggle_maximize(w);
    answer_json(call, nullptr);
  });
}

}  // namespace shell
