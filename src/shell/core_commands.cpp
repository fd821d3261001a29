/*
 * Routes a "plugin:" call to the body of its command family. The name is split at the first bar,
 * the family is checked against a fixed list, and the matching body then answers the call.
 */
#include "shell/core_commands.h"

#include <array>

namespace shell {
namespace {

// No tray family: a tray command is answered "plugin tray not found".
constexpr std::array<std::string_view, 8> kFamilies = {"path",  "event",     "window", "webview",
                                                       "app",   "resources", "image",  "menu"};

}  // namespace

std::string not_supported(const Invocation& call) { return call.command + " is not supported by this shell"; }

void run_core_command(Application::Impl& impl, Invocation& call) {
  // The name must start with kCorePrefix, which is cut off unchecked. "plugin:app|version" gives
  // family "app" and command "version"; "plugin:app" gives an empty command, which the family body
  // receives as it is.
  std::string_view rest = std::string_view(call.command).substr(kCorePrefix.size());
  auto bar = rest.find('|');
  std::string_view family = rest.substr(0, bar);
  std::string_view command = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);

  bool known = false;
  for (auto f : kFamilies) known = known || f == family;
  if (!known) {
    call.reply.reject("plugin " + std::string(family) + " not found");
    return;
  }
  if (family == "event") return run_event_command(impl, command, call);
  if (family == "app") return run_app_command(impl, command, call);
  if (family == "window") return run_window_command(impl, command, call);
  if (family == "webview") return run_webview_command(impl, command, call);
  if (family == "path") return run_path_command(impl, command, call);
  if (family == "resources") return run_resources_command(impl, command, call);
  if (family == "image") return run_image_command(impl, command, call);
  if (family == "menu") return run_menu_command(impl, command, call);
  // Reached only by a family listed in kFamilies that has no branch above, so a new family needs
  // both.
  call.reply.reject(not_supported(call));
}

}  // namespace shell
