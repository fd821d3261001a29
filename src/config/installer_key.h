// The installers' publisher key built into the program: the text of the build
// setting TIRSA_INSTALLER_PUBLISHER_KEY (PEM or base64 DER), checked when the
// build was configured; empty when the build has none.
#pragma once

#include <string_view>

namespace config {

std::string_view installer_publisher_key();

}  // namespace config
