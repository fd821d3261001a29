// The progress of an installer download, as every page is told it with the event
// "tirsa://update-progress".
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

namespace shell {
class Application;
}

namespace commands {

inline constexpr char kUpdateProgressEvent[] = "tirsa://update-progress";

struct UpdateProgress {
  uint64_t received = 0;
  uint64_t total = 0;  // 0: unknown
  int32_t percent = -1;
};

// -1 when total is 0; otherwise received / total * 100 rounded half away from
// zero, at most 100.
int32_t update_percent(uint64_t received, uint64_t total);

// {"received":..,"total":..,"percent":..}, in that order.
nlohmann::ordered_json progress_payload(const UpdateProgress& progress);

// Emits the event to every listener, in every page and in the shell.
void emit_update_progress(shell::Application& app, const UpdateProgress& progress);

}  // namespace commands
