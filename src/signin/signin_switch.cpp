/*
 * Treats the switch as on unless readable text trims to "0", as " 0 " does; null is tested before
 * the pointer is used as text.
 */
#include "signin/signin_switch.h"

#include <cstdlib>
#include <string_view>

#include "text/unicode.h"

namespace signin {

bool shared_signin_enabled() {
  const char* value = std::getenv("TIRSA_SHARED_SIGNIN");
  if (value == nullptr || !text::is_valid_utf8(value)) return true;
  return text::trim_white_space(value) != "0";
}

}  // namespace signin
