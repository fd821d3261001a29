// The display's monitors as pages see them, in physical pixels:
// {name, size: {width, height}, position: {x, y},
//  workArea: {position: {x, y}, size: {width, height}}, scaleFactor}.
#pragma once

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

namespace shell {

// null for no monitor.
nlohmann::json monitor_json(GdkMonitor* monitor);
nlohmann::json all_monitors_json(GdkDisplay* display);
// The monitor whose area holds the physical point, or null.
GdkMonitor* monitor_holding(GdkDisplay* display, double x, double y);

}  // namespace shell
