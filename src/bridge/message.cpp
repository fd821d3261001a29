#include "bridge/message.h"

#include <cstdint>

#include "text/base64.h"

namespace bridge {
namespace {

MessageError fail(MessageError::Kind kind, std::string text, std::string command = {}) {
  return MessageError{kind, std::move(text), std::move(command)};
}

// Deepest nesting of [ and { outside strings; stops counting past the limit. The
// text need not be valid JSON: the parser judges that afterwards.
std::size_t nesting_depth(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > kMaxMessageDepth) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::variant<Message, MessageError> decode_message(std::string_view text) {
  using Kind = MessageError::Kind;
  if (text.size() > kMaxMessageBytes) {
    return fail(Kind::TooLarge, "message of " + std::to_string(text.size()) + " bytes is over the limit of " +
                                    std::to_string(kMaxMessageBytes));
  }
  if (nesting_depth(text) > kMaxMessageDepth) {
    return fail(Kind::TooDeep, "message nests deeper than " + std::to_string(kMaxMessageDepth) + " levels");
  }
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail(Kind::NotJson, "message is not well-formed JSON");
  if (!doc.is_object()) return fail(Kind::NotObject, "message is not a JSON object");

  // The name first, so that later refusals can name the command.
  std::string command;
  if (auto it = doc.find("cmd"); it != doc.end() && it->is_string()) command = it->get<std::string>();
  if (command.size() > kMaxCommandBytes) {
    return fail(Kind::BadValue, "command name is longer than " + std::to_string(kMaxCommandBytes) + " bytes");
  }

  for (const auto& [name, value] : doc.items()) {
    if (name != "key" && name != "origin" && name != "cmd" && name != "args" && name != "bytes") {
      return fail(Kind::UnknownField, "message has an unknown field", command);
    }
  }
  auto text_field = [&](const char* name, std::size_t max,
                        std::string& out) -> std::optional<MessageError> {
    auto it = doc.find(name);
    if (it == doc.end()) return fail(Kind::MissingField, std::string("message has no ") + name, command);
    if (!it->is_string()) return fail(Kind::WrongType, std::string("message field ") + name + " is not a string", command);
    out = it->get<std::string>();
    if (out.size() > max) {
      return fail(Kind::BadValue, std::string("message field ") + name + " is longer than " + std::to_string(max) + " bytes",
                  command);
    }
    return std::nullopt;
  };

  Message message;
  if (auto e = text_field("key", kMaxKeyBytes, message.key)) return *e;
  if (auto e = text_field("origin", kMaxOriginBytes, message.origin)) return *e;
  if (auto e = text_field("cmd", kMaxCommandBytes, message.command)) return *e;
  if (message.command.empty()) return fail(Kind::BadValue, "command name is empty");

  auto args = doc.find("args");
  auto bytes = doc.find("bytes");
  if (args != doc.end() && bytes != doc.end()) {
    return fail(Kind::BothPayloads, "message has both args and bytes", command);
  }
  if (args != doc.end()) {
    if (!args->is_object()) return fail(Kind::WrongType, "message field args is not an object", command);
    message.payload = std::move(*args);
  } else if (bytes != doc.end()) {
    if (!bytes->is_string()) return fail(Kind::WrongType, "message field bytes is not a string", command);
    auto decoded = text::decode_base64_canonical(bytes->get_ref<const std::string&>());
    if (!decoded) return fail(Kind::BadBase64, "message field bytes is not canonical base64", command);
    message.payload = std::move(*decoded);
  } else {
    return fail(Kind::MissingField, "message has neither args nor bytes", command);
  }
  return message;
}

}  // namespace bridge
