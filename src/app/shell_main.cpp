#include "app/shell_main.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "panel/panel_address.h"
#include "app/environment.h"
#include "app/heap_arenas.h"
#include "app/setup_app.h"
#include "app/shell_context.h"
#include "app/stack_thread.h"
#include "app/window_title.h"
#include "config/built_in_context.h"
#include "shell/application.h"
#include "shell/page_bridge_key.h"
#include "signin/command_line_modes.h"
#include "signin/signin_switch.h"
#include "text/unicode.h"

namespace app {

namespace {

constexpr int kStartupFailure = 101;

int fail(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return kStartupFailure;
}

bool has_argument(const std::vector<std::string>& args, std::string_view option) {
  for (const auto& arg : args) {
    if (arg == option) return true;
  }
  return false;
}

void set_env_to_one(const char* name) { ::setenv(name, "1", 1); }

// The two web engine defaults, each only when the variable is not set at all.
void set_web_engine_defaults() {
  for (const char* name : {"WEBKIT_DISABLE_DMABUF_RENDERER", "WEBKIT_DISABLE_COMPOSITING_MODE"}) {
    if (std::getenv(name) == nullptr) set_env_to_one(name);
  }
}

struct ConfigurationOutcome {
  std::optional<config::BuiltInContext> context;
  std::string failure;
};

}  // namespace

int shell_main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    if (!text::is_valid_utf8(args[i])) {
      return fail("tirsa-alerts: command-line argument " + std::to_string(i) +
                  " is not valid Unicode text");
    }
  }

  if (has_argument(args, "--tirsa-signin-state")) return signin::print_signin_state();
  if (has_argument(args, "--tirsa-signout")) return signin::sign_out_from_command_line();

  use_one_heap();
  set_web_engine_defaults();
  const std::string start_url = panel::pick_start_url(args);
  std::string title = window_title();

  auto key = shell::make_page_bridge_key();
  if (auto* error = std::get_if<shell::KeyError>(&key)) return fail(error->text);

  ConfigurationOutcome built;
  const int thread_error = run_on_stack_thread(kConfigurationStackBytes, [&built] {
    try {
      built.context = config::build_context();
    } catch (const std::exception& e) {
      built.failure = e.what();
    }
  });
  if (thread_error != 0) {
    return fail("unable to create thread with 8MiB stack: " +
                std::system_category().message(thread_error) + " (os error " +
                std::to_string(thread_error) + ")");
  }
  if (!built.context) {
    return fail("the built-in configuration failed during its creation: " + built.failure);
  }
  // The thread's heap still holds the pages of the build's temporaries: given back
  // now, as nothing else will reuse them.
  malloc_trim(0);

  try {
    // Declared after start_url, which its thread reads: ended first.
    HandOffInAdvance hand_off;
    shell::SetupStep setup = [title = std::move(title), &start_url, &hand_off](shell::Application& app) {
      return setup_app(app, SetupCapture{title, start_url, hand_off});
    };
    shell::ShellContext context = make_shell_context(*built.context, std::move(setup));
    // The connection reads and writes nothing, so it may begin before the display
    // is open; without a display named there is nothing to connect for.
    context.before_display = [&hand_off] {
      if (signin::shared_signin_enabled() && display_named()) hand_off.prepare();
    };
    // Only once there is a display: a start that cannot show a window does not sign in.
    context.toolkit_started = [&start_url, &hand_off] {
      if (signin::shared_signin_enabled()) hand_off.begin(start_url);
    };
    auto created = shell::Application::create(std::move(context), std::move(std::get<std::string>(key)));
    if (auto* error = std::get_if<shell::InitError>(&created)) {
      return fail("Failed to initialize gtk backend!" +
                  (error->text.empty() ? std::string() : ": " + error->text));
    }
    return std::get<std::unique_ptr<shell::Application>>(created)->run();
  } catch (const std::exception& e) {
    return fail(std::string("error while running tirsa desktop shell: ") + e.what());
  }
}

}  // namespace app
