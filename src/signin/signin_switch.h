// The switch that turns the shared sign-in of the windowed application on or off.
#pragma once

namespace signin {

// False only when TIRSA_SHARED_SIGNIN, with Unicode White_Space trimmed from both
// ends, is exactly "0". Unset, not valid UTF-8, empty, "00", "false", ... all mean on.
// Reads the environment on every call.
bool shared_signin_enabled();

}  // namespace signin
