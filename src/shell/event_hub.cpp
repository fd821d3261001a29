/*
 * Keeps, for each window and event name, the set of listener ids, and delivers an event by running
 * a script in each webview that listens. Both emit forms turn the payload into script text once,
 * and deliver then reuses that text for every matching window.
 */
#include "shell/event_hub.h"

#include "shell/page_api_script.h"

namespace shell::detail {

bool valid_event_name(std::string_view name) {
  if (name.empty() || name.size() > 256) return false;
  for (unsigned char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
              c == ':' || c == '_';
    if (!ok) return false;
  }
  return true;
}

void EventHub::listen(const WindowCore& window, std::string event, uint64_t id) {
  // Creates the window and event entries as needed; the set makes a repeated id harmless.
  listeners_[&window][std::move(event)].insert(id);
}

void EventHub::unlisten(const WindowCore& window, std::string_view event, uint64_t id) {
  auto w = listeners_.find(&window);
  if (w == listeners_.end()) return;
  auto e = w->second.find(event);
  if (e == w->second.end()) return;
  e->second.erase(id);
  // Empty sets and maps are removed, so a found entry in deliver has at least one id.
  if (e->second.empty()) w->second.erase(e);
  if (w->second.empty()) listeners_.erase(w);
}

// Windows are keyed by address. An entry left behind would pass to a new window that happened to
// be allocated at the same place.
void EventHub::forget(const WindowCore& window) { listeners_.erase(&window); }

namespace {

template <class Json>
std::string script_json(const Json& value) {
  // ASCII-only JSON is a valid JavaScript expression.
  return value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void EventHub::emit(const WindowRegistry& windows, std::string_view event, const nlohmann::json& payload,
                    std::optional<std::string_view> target) {
  deliver(windows, event, script_json(payload), target);
}

// Kept apart from the plain json form because converting to that type would sort the payload's
// keys.
void EventHub::emit(const WindowRegistry& windows, std::string_view event, const nlohmann::ordered_json& payload) {
  deliver(windows, event, script_json(payload), std::nullopt);
}

void EventHub::deliver(const WindowRegistry& windows, std::string_view event, const std::string& payload_script,
                       std::optional<std::string_view> target) {
  for (const auto& core : windows.all()) {
    if (!core->webview || (target && core->label != *target)) continue;
    auto w = listeners_.find(core.get());
    if (w == listeners_.end()) continue;
    auto e = w->second.find(event);
    if (e == w->second.end()) continue;
    std::string script = "window." + std::string(kEventHookName) + "({\"event\":" + script_json(nlohmann::json(event)) +
                         ",\"payload\":" + payload_script + ",\"ids\":" + script_json(nlohmann::json(e->second)) + "})";
    // Nothing waits for the script: without a callback, its result and errors are dropped.
    webkit_web_view_evaluate_javascript(core->webview, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
  }
}

}  // namespace shell::detail
