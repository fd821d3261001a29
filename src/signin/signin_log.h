// The sign-in's log lines on standard error.
#pragma once

#include <string_view>

namespace signin {

// Writes "[tirsa-signin] <outcome>\n" to standard error as one write. Outcomes
// never carry a token, a ticket or a store's error text.
void log_signin(std::string_view outcome);

}  // namespace signin
