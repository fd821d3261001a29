// The program's page script of every window: page globals, then the desktop bridge.
#pragma once

#include <string>
#include <string_view>

namespace panel {

// The desktop bridge script as built into the program (speech bridge, launcher guard).
std::string_view desktop_bridge_script();

// Window main: "window.__QX_PANEL_URL=<start>;\nwindow.__QX_BOOT_LANG=<lang>;\n<bridge>".
std::string panel_init_script(std::string_view start_address, std::string_view boot_language);

// Further windows: "window.__QX_PANEL_URL=<start>;\n<bridge>".
std::string panel_init_script(std::string_view start_address);

}  // namespace panel
