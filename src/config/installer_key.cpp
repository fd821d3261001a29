#include "config/installer_key.h"

#include "embedded/INSTALLER_PUBLISHER_KEY.h"

namespace config {

std::string_view installer_publisher_key() {
  return {reinterpret_cast<const char*>(embedded::INSTALLER_PUBLISHER_KEY), embedded::INSTALLER_PUBLISHER_KEY_size};
}

}  // namespace config
