/*
 * Describes monitors as JSON and finds the one at a given point. GDK reports areas in logical
 * units, so each rectangle goes through physical with its own monitor's scale factor before it is
 * written out or compared. Nothing is stored: every call asks the display anew.
 */
#include "shell/monitors.h"

namespace shell {
namespace {

using nlohmann::json;

// A logical rectangle of a monitor, in physical pixels.
GdkRectangle physical(GdkRectangle area, int scale) {
  // Position and size are both scaled: at scale 2, 1920 by 1080 at x 1920 becomes 3840 by 2160 at
  // x 3840.
  return {area.x * scale, area.y * scale, area.width * scale, area.height * scale};
}

json position(const GdkRectangle& r) { return {{"x", r.x}, {"y", r.y}}; }
json size(const GdkRectangle& r) { return {{"width", r.width}, {"height", r.height}}; }

}  // namespace

json monitor_json(GdkMonitor* monitor) {
  if (!monitor) return nullptr;
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry, work;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work);
  geometry = physical(geometry, scale);
  work = physical(work, scale);
  const char* model = gdk_monitor_get_model(monitor);
  return {{"name", model ? json(model) : json(nullptr)},
          {"size", size(geometry)},
          {"position", position(geometry)},
          {"workArea", {{"position", position(work)}, {"size", size(work)}}},
          {"scaleFactor", static_cast<double>(scale)}};
}

json all_monitors_json(GdkDisplay* display) {
  json out = json::array();
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    out.push_back(monitor_json(gdk_display_get_monitor(display, i)));
  }
  return out;
}

GdkMonitor* monitor_holding(GdkDisplay* display, double x, double y) {
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    area = physical(area, gdk_monitor_get_scale_factor(monitor));
    // Right and bottom edges are excluded, so adjoining areas do not share a point: from x 0 with
    // width 1920, 1919.5 is inside and 1920 is not.
    if (x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height) return monitor;
  }
  return nullptr;
}

}  // namespace shell
