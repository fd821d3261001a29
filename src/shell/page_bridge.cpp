// One page call, from the web engine's message to the command: the key first, then
// decode, origin check, caller classification, access check, then the own command
// handler or a core command family.
#include <optional>
#include <string>
#include <variant>

#include "bridge/message.h"
#include "bridge/message_pieces.h"
#include "shell/application_impl.h"
#include "shell/caller_check.h"
#include "shell/core_commands.h"
#include "shell/engine_text.h"
#include "shell/invocation.h"
#include "shell/memory_trim.h"
#include "shell/reply_channel.h"

namespace shell {
namespace {

std::string refusal(std::string_view command) { return "Command " + std::string(command) + " not allowed by ACL"; }
std::string refusal_because(std::string_view why) { return "Command not allowed by ACL (" + std::string(why) + ")"; }

std::string decode_refusal(const bridge::MessageError& error) {
  using Kind = bridge::MessageError::Kind;
  if (error.kind == Kind::TooLarge || error.kind == Kind::TooDeep) return error.text;
  return error.command.empty() ? refusal_because(error.text) : refusal(error.command);
}

}  // namespace

void Application::Impl::page_message(const std::shared_ptr<detail::WindowCore>& core, JSCValue* message,
                                     WebKitScriptMessageReply* reply) {
  Reply answer(detail::make_reply_channel(reply, jsc_value_get_context(message), core->webview, main));

  if (!jsc_value_is_string(message)) {
    answer.reject(refusal_because("the bridge message is not a string"));
    return;
  }
  // Nothing of a message without this process's key is read past its start.
  detail::EngineText start = message_start.take(message, key_prefix.size() + bridge::kPieceHeaderMaxBytes);
  if (!start || !key_prefix.starts(start.view())) {
    trim_memory_after_burst();  // the engine held the text, whatever its size
    answer.reject(refusal_because("the bridge message does not carry the page's key"));
    return;
  }
  std::optional<detail::EngineText> text = detail::engine_text(message);
  if (!*text) {
    answer.reject(refusal_because("the bridge message cannot be read"));
    return;
  }
  std::variant<bridge::Message, bridge::MessageError> decoded;
  if (auto piece = bridge::read_piece_header(start.view(), key_prefix.size())) {
    const auto step = core->pieces.add(*piece, text->view().substr(piece->text_at));
    text.reset();
    if (step == bridge::MessageAssembly::Step::Refused) {
      answer.reject(refusal_because("the pieces of the bridge message do not follow each other"));
      return;
    }
    if (step == bridge::MessageAssembly::Step::More) {
      answer.resolve("null");
      return;
    }
    decoded = bridge::decode_assembled_message(core->pieces);
  } else {
    decoded = bridge::decode_message(text->view());
    text.reset();  // the decoded call owns what it needs
  }
  if (const auto* error = std::get_if<bridge::MessageError>(&decoded)) {
    answer.reject(decode_refusal(*error));
    return;
  }
  bridge::Message& call = std::get<bridge::Message>(decoded);

  // Only the top document of this webview holds the key, and only while it is the
  // webview's current document does its origin match the webview's address.
  const std::optional<url::Url>& page = detail::page_address(*core);
  if (check_caller(call.key, key, call.origin, core->origin) != CallerVerdict::Allowed) {
    answer.reject(refusal(call.command));
    return;
  }

  // The table is fixed for the process's life: one decision per command and address.
  const bool allowed = detail::page_access(*core, call.command, [&] {
    AccessRequest request{call.command, core->label, core->label, is_shell_scheme(page->scheme()), &*page};
    return context.access_check && context.access_check(request);
  });
  if (!allowed) {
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
