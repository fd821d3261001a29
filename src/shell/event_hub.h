// Page listeners of events, by window, and delivery of events to them. Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/window_registry.h"

namespace shell::detail {

// Event names: letters, digits and "-", "/", ":", "_" (e.g. "app://progress").
bool valid_event_name(std::string_view name);

class EventHub {
 public:
  void listen(const WindowCore& window, std::string event, uint64_t id);
  void unlisten(const WindowCore& window, std::string_view event, uint64_t id);
  // The window's document was replaced or the window is gone.
  void forget(const WindowCore& window);

  // Delivers {event, payload} to the listeners of every window (or of the window
  // labelled target).
  void emit(const WindowRegistry& windows, std::string_view event, const nlohmann::json& payload,
            std::optional<std::string_view> target = std::nullopt);
  // The same to every window, with the payload's keys in the order they were set.
  void emit(const WindowRegistry& windows, std::string_view event, const nlohmann::ordered_json& payload);

 private:
  // payload_script: the payload as ASCII-only JSON, a JavaScript expression.
  void deliver(const WindowRegistry& windows, std::string_view event, const std::string& payload_script,
               std::optional<std::string_view> target);

  std::map<const WindowCore*, std::map<std::string, std::set<uint64_t>, std::less<>>> listeners_;
};

}  // namespace shell::detail
