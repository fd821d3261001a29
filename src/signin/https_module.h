// Loading the HTTPS module on first use.
#pragma once

#include <string>
#include <variant>

#include "signin/https_transport.h"

namespace signin {

// The module's transport maker. The module is looked for beside the executable
// (the directory of /proc/self/exe), then in ../lib/tirsa-alerts/ from there;
// never through the library search path. Loaded once per process and kept; a
// failure (the reason as text) is kept too.
const std::variant<MakeHttpsTransport, std::string>& https_module();

}  // namespace signin
