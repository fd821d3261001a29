/*
 * Computes the rounded percentage and sends the progress counts as a JSON event.
 */
#include "commands/update/progress.h"

#include <algorithm>
#include <cmath>

#include "shell/application.h"

namespace commands {

int32_t update_percent(uint64_t received, uint64_t total) {
  if (total == 0) return -1;
  const double percent = std::round(static_cast<double>(received) / static_cast<double>(total) * 100.0);
  // Capped before the cast, since a double beyond int32_t's range must not be converted. 1 of 8
  // gives 12.5, so 13; 300 of 200 gives 100.
  return static_cast<int32_t>(std::min(percent, 100.0));
}

nlohmann::ordered_json progress_payload(const UpdateProgress& progress) {
  nlohmann::ordered_json payload;
  payload["received"] = progress.received;
  payload["total"] = progress.total;
  payload["percent"] = progress.percent;
  return payload;
}

void emit_update_progress(shell::Application& app, const UpdateProgress& progress) {
  app.emit_ordered(kUpdateProgressEvent, progress_payload(progress));
}

}  // namespace commands
