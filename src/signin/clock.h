// Wall-clock time as the sign-in files and the shared record store it.
#pragma once

#include <cstdint>

namespace signin {

// Milliseconds since the Unix epoch from the real-time clock; 0 when the clock
// reads a time before the epoch.
int64_t now_ms();

}  // namespace signin
