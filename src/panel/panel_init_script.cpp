#include "panel/panel_init_script.h"

#include "embedded/DESKTOP_BRIDGE_SCRIPT.h"
#include "text/js_string_literal.h"

namespace panel {

std::string_view desktop_bridge_script() {
  return {reinterpret_cast<const char*>(embedded::DESKTOP_BRIDGE_SCRIPT),
          embedded::DESKTOP_BRIDGE_SCRIPT_size};
}

std::string panel_init_script(std::string_view start_address, std::string_view boot_language) {
  return "window.__QX_PANEL_URL=" + text::js_string_literal(start_address) +
         ";\nwindow.__QX_BOOT_LANG=" + text::js_string_literal(boot_language) + ";\n" +
         std::string(desktop_bridge_script());
}

std::string panel_init_script(std::string_view start_address) {
  return "window.__QX_PANEL_URL=" + text::js_string_literal(start_address) + ";\n" +
         std::string(desktop_bridge_script());
}

}  // namespace panel
