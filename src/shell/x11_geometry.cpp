/*
 * Asks the X server directly for window and pointer geometry. x11_window_areas measures the client
 * window, climbs to the frame with top_ancestor and measures that, all within one error trap. An
 * empty result tells callers to use the toolkit's values.
 */
#include "shell/x11_geometry.h"

#include <gdk/gdkx.h>

namespace shell {
namespace {

// The window's ancestor that is a child of the root window: the window manager's
// frame, or the window itself when it has none.
Window top_ancestor(Display* display, Window window) {
  for (;;) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return window;
    // The list of children is allocated even though only the parent is wanted.
    if (children) XFree(children);
    if (parent == 0 || parent == root) return window;
    window = parent;
  }
}

}  // namespace

std::optional<WindowAreas> x11_window_areas(GdkWindow* surface) {
  if (!surface || !GDK_IS_X11_WINDOW(surface)) return std::nullopt;
  GdkDisplay* gdk_display = gdk_window_get_display(surface);
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
  const Window window = GDK_WINDOW_XID(surface);

  // The window can vanish between two requests. Without the trap, the resulting X error would by
  // default end the process.
  gdk_x11_display_error_trap_push(gdk_display);
  Window root = 0, child = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  WindowAreas areas{};
  // XGetGeometry gives a position relative to the parent, so the client's corner is translated to
  // root coordinates.
  bool ok = XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) &&
            XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
  areas.inner = {x, y, static_cast<int>(width), static_cast<int>(height)};
  const Window frame = ok ? top_ancestor(display, window) : window;
  ok = ok && XGetGeometry(display, frame, &root, &x, &y, &width, &height, &border, &depth);
  // The frame is a child of the root, so its position needs no translation. The size excludes the
  // border: 800 wide with a border of 2 gives 804.
  areas.outer = {x, y, static_cast<int>(width + 2 * border), static_cast<int>(height + 2 * border)};
  // The pop stands first in the condition so that it runs even when a request failed.
  if (gdk_x11_display_error_trap_pop(gdk_display) != 0 || !ok) return std::nullopt;
  return areas;
}

std::optional<GdkPoint> x11_pointer(GdkDisplay* gdk_display) {
  if (!GDK_IS_X11_DISPLAY(gdk_display)) return std::nullopt;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
  Window root = 0, child = 0;
  int x = 0, y = 0, window_x = 0, window_y = 0;
  unsigned mask = 0;
  // Fails when the pointer is on another screen of the display.
  if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &window_x, &window_y, &mask)) {
    return std::nullopt;
  }
  return GdkPoint{x, y};
}

}  // namespace shell
