// plugin:event|listen {event, handler}, unlisten {event, eventId},
// emit {event, payload?}, emit_to {target, event, payload?}.
#include <optional>
#include <string>

#include "shell/core_commands.h"

namespace shell {
namespace {

using nlohmann::json;

// The argument object, or a rejection of the call. JSON that is not an object
// holds no key, as for every other command: the call then fails on its first key.
const json* argument_object(Invocation& call) {
  // Static, because the caller keeps the returned pointer after this function ends.
  static const json kNoKeys = json::object();
  const json* args = std::get_if<json>(&call.payload);
  if (!args) {
    call.reply.reject(call.command + ": the arguments must be an object");
    return nullptr;
  }
  return args->is_object() ? args : &kNoKeys;
}

// On a missing, non-string or badly formed name the call is already rejected when nullopt comes
// back, so the caller must return without answering again.
std::optional<std::string> event_name(Invocation& call, const json& args) {
  auto it = args.find("event");
  if (it == args.end() || !it->is_string() || !detail::valid_event_name(it->get_ref<const std::string&>())) {
    call.reply.reject(call.command +
                      ": event must be a non-empty string of letters, digits and the characters - / : _");
    return std::nullopt;
  }
  return it->get<std::string>();
}

// Accepts only JSON integers without a sign or fraction: 7 passes, while -1, 7.0 and "7" reject
// the call. As above, nullopt means the call has been answered.
std::optional<uint64_t> listener_id(Invocation& call, const json& args, const char* key) {
  auto it = args.find(key);
  if (it == args.end() || !it->is_number_unsigned()) {
    call.reply.reject(call.command + ": " + key + " must be an unsigned integer");
    return std::nullopt;
  }
  return it->get<uint64_t>();
}

// A missing payload is delivered as null, so listeners cannot tell it from an explicit null.
json event_payload(const json& args) {
  auto it = args.find("payload");
  return it == args.end() ? json(nullptr) : *it;
}

}  // namespace

// The command name is checked before the arguments, so an unknown command gets the "not supported"
// answer whatever its arguments are.
void run_event_command(Application::Impl& impl, std::string_view command, Invocation& call) {
  if (command != "listen" && command != "unlisten" && command != "emit" && command != "emit_to") {
    call.reply.reject(not_supported(call));
    return;
  }
  const json* args = argument_object(call);
  if (!args) return;
  auto event = event_name(call, *args);
  if (!event) return;
  auto core = impl.windows.find(call.window.label());

  if (command == "listen" || command == "unlisten") {
    auto id = listener_id(call, *args, command == "listen" ? "handler" : "eventId");
    if (!id) return;
    // If the calling window is already gone there is nothing to register or remove, and the call
    // still resolves.
    if (core) {
      if (command == "listen") impl.events.listen(*core, *event, *id);
      else impl.events.unlisten(*core, *event, *id);
    }
    // The page's own handler number doubles as the event id: listen with handler 7 answers 7, and
    // unlisten then passes 7 as eventId.
    call.reply.resolve(command == "listen" ? std::to_string(*id) : "null");
    return;
  }
  if (command == "emit") {
    impl.events.emit(impl.windows, *event, event_payload(*args));
    call.reply.resolve("null");
    return;
  }
  auto target = args->find("target");
  if (target == args->end() || !target->is_string()) {
    call.reply.reject(call.command + ": target must be a window label");
    return;
  }
  // A label that matches no window delivers nothing, and the call still resolves with null.
  impl.events.emit(impl.windows, *event, event_payload(*args), target->get_ref<const std::string&>());
  call.reply.resolve("null");
}

}  // namespace shell
