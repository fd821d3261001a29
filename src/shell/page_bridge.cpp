// One page call, from the web engine's message to the command: decode, key and
// origin check, caller classification, access check, then the own command handler
// or a core command family.
#include <string>

#include "bridge/message.h"
#include "shell/application_impl.h"
#include "shell/caller_check.h"
#include "shell/core_commands.h"
#include "shell/invocation.h"
#include "shell/reply_channel.h"

namespace shell {
namespace {

std::string refusal(std::string_view command) { return "Command " + std::string(command) + " not allowed by ACL"; }

std::optional<std::string> message_text(JSCValue* message) {
  if (!jsc_value_is_string(message)) return std::nullopt;
  gchar* raw = jsc_value_to_string(message);
  if (!raw) return std::nullopt;
  std::string text(raw);
  g_free(raw);
  return text;
}

}  // namespace

void Application::Impl::page_message(const std::shared_ptr<detail::WindowCore>& core, JSCValue* message,
                                     WebKitScriptMessageReply* reply) {
  Reply answer(std::make_shared<detail::ReplyChannel>(reply, jsc_value_get_context(message), core->webview, main));

  std::optional<std::string> text = message_text(message);
  if (!text) {
    answer.reject("Command not allowed by ACL (the bridge message is not a string)");
    return;
  }
  auto decoded = bridge::decode_message(*text);
  if (const auto* error = std::get_if<bridge::MessageError>(&decoded)) {
    answer.reject(error->command.empty() ? "Command not allowed by ACL (" + error->text + ")"
                                         : refusal(error->command));
    return;
  }
  bridge::Message& call = std::get<bridge::Message>(decoded);

  // Only the top document of this webview holds the key, and only while it is the
  // webview's current document does its origin match the webview's address.
  const char* uri = webkit_web_view_get_uri(core->webview);
  std::optional<url::Url> page = uri ? url::parse(uri) : std::nullopt;
  if (check_caller(call.key, key, call.origin, page) != CallerVerdict::Allowed) {
    answer.reject(refusal(call.command));
    return;
  }

  AccessRequest request{call.command, core->label, core->label, is_shell_scheme(page->scheme()), &*page};
  if (!context.access_check || !context.access_check(request)) {
    answer.reject(refusal(call.command));
    return;
  }

  Invocation invocation{std::move(call.command), std::move(call.payload), WindowRef(core, main), app,
                        std::move(answer)};
  if (invocation.command.starts_with(kCorePrefix)) {
    run_core_command(*this, invocation);
    return;
  }
  if (!context.commands || !context.commands(invocation)) {
    invocation.reply.reject("Command " + invocation.command + " not found");
  }
}

}  // namespace shell
