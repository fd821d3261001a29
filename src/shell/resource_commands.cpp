// plugin:resources|close {rid}: the calling document lets go of one resource.
#include "shell/core_call.h"
#include "shell/core_commands.h"

namespace shell {

void run_resources_command(Application::Impl& impl, std::string_view command, Invocation& call) {
  if (command != "close") return call.reply.reject(not_supported(call));
  answer_call(call, [&] {
    auto core = calling_core(impl, call);
    const uint64_t id = arg(bridge::read_u64(call.payload, call.command, "rid"));
    if (!impl.resources.close(*core, id)) fail(call, "no resource with id " + std::to_string(id));
    call.reply.resolve("null");
  });
}

}  // namespace shell
