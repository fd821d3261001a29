// Window and pointer geometry in the X server's own pixels. The toolkit rounds
// these to its logical pixels, which loses a pixel at a scale above 1; nullopt on
// a display that is not X11.
#pragma once

#include <optional>

#include <gtk/gtk.h>

namespace shell {

struct WindowAreas {
  GdkRectangle inner;  // the client area, position on the screen
  GdkRectangle outer;  // with the frame the window manager draws around it
};

std::optional<WindowAreas> x11_window_areas(GdkWindow* surface);
// The pointer's position on the screen.
std::optional<GdkPoint> x11_pointer(GdkDisplay* display);

}  // namespace shell
