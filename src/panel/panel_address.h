// The built-in address of the panel page and the choice of the start address.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace panel {

// "https://" + panel host + "/app/alerts?standalone=1&sv=1.1.0.15".
const std::string& panel_url();

// The first argument after the program name when it is an https address on the
// panel host (hosts compared as the URL parser serialises them), byte for byte as
// given; otherwise a copy of panel_url(). Later arguments are never looked at.
std::string pick_start_url(const std::vector<std::string>& args);

}  // namespace panel
