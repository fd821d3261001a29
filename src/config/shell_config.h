// The configuration record built into the program.
#pragma once

#include <string>
#include <vector>

namespace config {

struct ShellConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<std::string> windows;       // none: window main is built in code
  bool page_bridge_global = false;        // pages get the shell's page API script
  bool content_security_policy = false;   // none, for release and development
  bool freeze_prototype = false;
  bool keep_asset_csp_unchanged = false;  // no policy exists to change
  bool local_file_protocol = false;
  std::vector<std::string> local_file_scope;
  bool isolated_bridge = false;           // pages call the bridge directly
  bool tray_icon = false;
  bool identifier_as_gtk_application_id = false;
  bool macos_private_api = false;
  std::string front_end_dir;              // relative to the configuration's directory
  std::vector<std::string> icons;         // packaging icons; the first PNG is the window icon
};

ShellConfig make_shell_config();

}  // namespace config
