// The shell's own command families, called as "plugin:<family>|<command>".
#pragma once

#include <string_view>

#include "shell/application_impl.h"
#include "shell/invocation.h"

namespace shell {

inline constexpr std::string_view kCorePrefix = "plugin:";

// Answers the call on the main thread through its family's body; a name the family
// does not serve is answered "<name> is not supported by this shell", an unknown
// family "plugin <family> not found".
void run_core_command(Application::Impl& impl, Invocation& call);

// The families' bodies.
void run_event_command(Application::Impl& impl, std::string_view command, Invocation& call);
void run_app_command(Application::Impl& impl, std::string_view command, Invocation& call);
void run_window_command(Application::Impl& impl, std::string_view command, Invocation& call);
void run_webview_command(Application::Impl& impl, std::string_view command, Invocation& call);
void run_path_command(Application::Impl& impl, std::string_view command, Invocation& call);
void run_resources_command(Application::Impl& impl, std::string_view command, Invocation& call);
void run_image_command(Application::Impl& impl, std::string_view command, Invocation& call);
void run_menu_command(Application::Impl& impl, std::string_view command, Invocation& call);

// "<full name> is not supported by this shell"
std::string not_supported(const Invocation& call);

}  // namespace shell
