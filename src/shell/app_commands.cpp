// plugin:app|name, version, identifier, shell_version, bundle_type,
// supports_multiple_windows, register_listener {event, handler},
// remove_listener {event, eventId}. No app-level event is ever raised on this
// desktop: a registered listener is never called.
#include <nlohmann/json.hpp>

#include "shell/core_call.h"
#include "shell/core_commands.h"

namespace shell {

void run_app_command(Application::Impl& impl, std::string_view command, Invocation& call) {
  using nlohmann::json;
  const AppIdentity& id = impl.context.identity;
  auto text = [](std::string_view s) { return json(s).dump(-1, ' ', false, json::error_handler_t::replace); };
  if (command == "name") return call.reply.resolve(text(id.name));
  if (command == "version") return call.reply.resolve(text(id.version));
  if (command == "identifier") return call.reply.resolve(text(id.identifier));
  if (command == "shell_version") return call.reply.resolve(text(kShellVersion));
  if (command == "bundle_type") return call.reply.resolve("null");
  if (command == "supports_multiple_windows") return call.reply.resolve("true");
  if (command == "register_listener" || command == "remove_listener") {
    return answer_call(call, [&] {
      arg(bridge::read_string(call.payload, call.command, "event"));
      const bool adding = command == "register_listener";
      const auto handler = arg(bridge::read_u64(call.payload, call.command, adding ? "handler" : "eventId"));
      call.reply.resolve(adding ? std::to_string(handler) : "null");
    });
  }
  call.reply.reject(not_supported(call));
}

}  // namespace shell
