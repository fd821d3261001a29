// The program's own command names, in byte order.
#pragma once

#include <array>
#include <string_view>

namespace acl {

// The size is written out: adding a name means raising it, and removing one without lowering it
// leaves an empty name at the end, which shell_capability would turn into a permission reference.
inline constexpr std::array<std::string_view, 20> kOwnCommands = {
    "teqa_devtools",       "teqa_private_window",  "teqa_set_options",      "tirsa_app_ready",
    "tirsa_gate_open",     "tirsa_gate_show",      "tirsa_open_app_window", "tirsa_open_window",
    "tirsa_signin_forget", "tirsa_signin_forget_here", "tirsa_signin_mint", "tirsa_signin_share",
    "tirsa_signin_state",  "tirsa_update_begin",   "tirsa_update_chunk",    "tirsa_update_install",
    "tirsa_window_ctl",    "tts_available",        "tts_speak",             "tts_stop",
};

}  // namespace acl
