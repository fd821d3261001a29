/*
 * Reads the real-time clock in whole milliseconds, dropping any finer part.
 */
#include "signin/clock.h"

#include <ctime>

namespace signin {

int64_t now_ms() {
  timespec ts{};
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0 || ts.tv_sec < 0) return 0;
  // 12 s and 345,999,999 ns give 12,345.
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

}  // namespace signin
