#include "bridge/message.h"

#include "bridge/json_reader.h"
#include "text/base64.h"

namespace bridge {
namespace {

using Kind = MessageError::Kind;

MessageError fail(Kind kind, std::string text, std::string command = {}) {
  return MessageError{kind, std::move(text), std::move(command)};
}

std::string limit_text(std::string_view command, std::string_view what) {
  return std::string(command) + ": " + std::string(what);
}

}  // namespace

KeyPrefix::KeyPrefix(std::string_view key) : prefix_("{\"key\":\"" + std::string(key) + "\",") {}

bool KeyPrefix::starts(std::string_view text) const {
  if (text.size() < prefix_.size()) return false;
  volatile unsigned char diff = 0;
  for (std::size_t i = 0; i < prefix_.size(); ++i) {
    diff = diff | (static_cast<unsigned char>(text[i]) ^ static_cast<unsigned char>(prefix_[i]));
  }
  return diff == 0;
}

std::variant<Message, MessageError> decode_message(std::string_view text) {
  return decode_message(text, DecodeSource{text.size(), {}});
}

std::variant<Message, MessageError> decode_message(std::string_view text, const DecodeSource& source) {
  static constexpr const char* kNotEnvelope = "the bridge message is not an envelope of the page API";
  // The envelope's object is the first level of nesting.
  JsonReader reader(text, 1, kMaxMessageDepth);
  if (source.consumed) reader.on_consumed(source.consumed);
  Message message;
  if (!reader.expect("{\"key\":") || !reader.string(message.key) || !reader.expect(",\"origin\":")) {
    return fail(Kind::Malformed, kNotEnvelope);
  }
  if (!reader.string(message.origin, kMaxOriginBytes)) {
    if (reader.failure() == JsonReader::Failure::TooLong) {
      return fail(Kind::BadValue, "the origin is longer than " + std::to_string(kMaxOriginBytes) + " bytes");
    }
    return fail(Kind::Malformed, kNotEnvelope);
  }
  if (!reader.expect(",\"cmd\":") || !reader.string(message.command)) return fail(Kind::Malformed, kNotEnvelope);
  const std::string& command = message.command;

  if (source.whole_size > kMaxMessageBytes) {
    return fail(Kind::TooLarge,
                limit_text(command, "the message is " + std::to_string(source.whole_size) + " bytes, over the limit of " +
                                        std::to_string(kMaxMessageBytes)),
                command);
  }
  if (reader.expect(",\"args\":")) {
    nlohmann::json args;
    if (!reader.value(args)) {
      if (reader.failure() == JsonReader::Failure::TooDeep) {
        return fail(Kind::TooDeep,
                    limit_text(command, "the arguments nest deeper than the limit of " +
                                            std::to_string(kMaxMessageDepth) + " levels"),
                    command);
      }
      return fail(Kind::Malformed, kNotEnvelope, command);
    }
    message.payload = std::move(args);
  } else if (reader.expect(",\"bytes\":")) {
    std::string encoded;
    if (!reader.string(encoded)) return fail(Kind::Malformed, kNotEnvelope, command);
    auto decoded = text::decode_base64_canonical(encoded);
    if (!decoded) return fail(Kind::BadBase64, "the bytes are not canonical base64", command);
    message.payload = std::move(*decoded);
  } else {
    return fail(Kind::Malformed, kNotEnvelope, command);
  }
  if (!reader.expect("}") || !reader.at_end()) return fail(Kind::Malformed, kNotEnvelope, command);
  return message;
}

}  // namespace bridge
