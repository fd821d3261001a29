/*
 * Merges bursts into one main-loop timer: each call records the time, the first also starts the
 * timer, and later calls put off the trim until things are quiet.
 */
#include "shell/memory_trim.h"

#include <malloc.h>

#include <atomic>

#include <glib.h>

namespace shell {
namespace {

constexpr guint kQuietMs = 1000;

std::atomic<bool> armed{false};
std::atomic<gint64> last_burst{0};

gboolean trim_when_quiet(gpointer) {
  // Monotonic time is in microseconds: 1,400,000 elapsed gives 1400 ms, enough to trim.
  const gint64 quiet_for_ms = (g_get_monotonic_time() - last_burst.load()) / 1000;
  if (quiet_for_ms < kQuietMs) return G_SOURCE_CONTINUE;  // look again a second later
  armed.store(false);
  malloc_trim(0);
  return G_SOURCE_REMOVE;
}

}  // namespace

void trim_memory_after_burst() {
  last_burst.store(g_get_monotonic_time());
  if (armed.exchange(true)) return;
  GSource* source = g_timeout_source_new(kQuietMs);
  g_source_set_callback(source, trim_when_quiet, nullptr, nullptr);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

}  // namespace shell
