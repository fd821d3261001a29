/* The program of the bridge benchmark: the shell exactly as the product starts
 * it (configuration, access table, page API script, dispatcher, setup step),
 * with one addition made by this program alone: a second script message
 * handler with reply, "benchEcho", on window main's webview, which answers
 * every message at once with the JSON text that plugin:app|version answers.
 * The page compares a call through the whole bridge with a bare round trip
 * through that handler.
 * Usage: bridge_bench_host URL (an address on the panel host). */
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

#include "panel/panel_address.h"
#include "app/heap_arenas.h"
#include "app/setup_app.h"
#include "app/shell_context.h"
#include "app/stack_thread.h"
#include "config/built_in_context.h"
#include "shell/application.h"
#include "shell/page_bridge_key.h"

namespace {

constexpr const char* kEchoHandler = "benchEcho";

int fail(const std::string& text) {
  std::fprintf(stderr, "bridge_bench_host: %s\n", text.c_str());
  return 1;
}

// Reads the message, as any handler must, and answers with the text in data.
gboolean echo(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  g_free(jsc_value_to_string(message));
  JSCValue* answer = jsc_value_new_string(jsc_value_get_context(message), static_cast<const std::string*>(data)->c_str());
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

void add_echo_handler(WebKitWebView* view, const std::string& answer) {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kEchoHandler, nullptr);
  g_signal_connect(content, (std::string("script-message-with-reply-received::") + kEchoHandler).c_str(),
                   G_CALLBACK(echo), const_cast<std::string*>(&answer));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: bridge_bench_host URL");
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  app::use_one_heap();
  const std::string start_url = panel::pick_start_url({argv[0], argv[1]});

  auto key = shell::make_page_bridge_key();
  if (auto* error = std::get_if<shell::KeyError>(&key)) return fail(error->text);
  std::optional<config::BuiltInContext> built;
  std::string failure = "cannot start the configuration thread";
  app::run_on_stack_thread(app::kConfigurationStackBytes, [&] {
    try {
      built = config::build_context();
    } catch (const std::exception& e) {
      failure = e.what();
    }
  });
  if (!built) return fail(failure);
  const std::string version_json = nlohmann::json(built->config.version).dump();

  app::HandOffInAdvance hand_off;  // never begun in advance: the setup step runs it
  shell::SetupStep setup = [&](shell::Application& application) -> std::optional<std::string> {
    if (auto problem = app::setup_app(application, app::SetupCapture{"bridge benchmark", start_url, hand_off})) {
      return problem;
    }
    auto window = application.find_window("main");
    auto add = [&version_json](WebKitWebView* view) { add_echo_handler(view, version_json); };
    if (!window || !window->with_webview(add)) return "window main has no webview";
    return std::nullopt;
  };
  auto created = shell::Application::create(app::make_shell_context(*built, std::move(setup)),
                                            std::move(std::get<std::string>(key)));
  if (auto* error = std::get_if<shell::InitError>(&created)) return fail("no display: " + error->text);
  return std::get<std::unique_ptr<shell::Application>>(created)->run();
}
