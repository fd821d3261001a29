#include "config/shell_config.h"

namespace config {

ShellConfig make_shell_config() {
  ShellConfig c;
  c.product_name = "Tirsa-alerts";
  c.version = "1.1.0";
  c.identifier = "io.tirsa.desktop.alerts";
  c.page_bridge_global = true;
  c.front_end_dir = "../dist-stub";
  c.icons = {"desktop-icons/32x32.png", "desktop-icons/128x128.png",
             "desktop-icons/128x128@2x.png", "desktop-icons/icon.png", "desktop-icons/icon.ico"};
  return c;
}

}  // namespace config
