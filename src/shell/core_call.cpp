/*
 * Answers calls with JSON text and finds the window a call acts on, ending the call by a throw
 * when that window is not open.
 */
#include "shell/core_call.h"

namespace shell {

void answer_json(Invocation& call, const nlohmann::json& value) {
  call.reply.resolve(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string not_available(const Invocation& call) { return call.command + ": not available on this platform"; }

std::shared_ptr<detail::WindowCore> target_window(Application::Impl& impl, const Invocation& call) {
  const auto label = arg(bridge::read_optional_string(call.payload, call.command, "label"));
  const std::string& wanted = label.value_or(call.window.label());
  auto core = impl.windows.find(wanted);
  // A core can still be registered without its toolkit window; both cases give the same error.
  if (!core || !core->window) fail(call, "no open window has the label `" + wanted + "`");
  return core;
}

}  // namespace shell
