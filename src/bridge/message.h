// Decoding the envelope that the page API script posts for every call:
//   {"key": "<page bridge key>", "origin": "<location.origin>", "cmd": "<name>",
//    "args": {...}}            or, for a byte buffer,
//   {"key": ..., "origin": ..., "cmd": ..., "bytes": "<standard base64>"}
// Exactly these keys, nothing else. The decoder is pure and checks form only: the
// key and the origin are judged by the caller.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "bridge/payload.h"

namespace bridge {

// Largest envelope accepted, in bytes of JSON text.
inline constexpr std::size_t kMaxMessageBytes = 64u * 1024u * 1024u;
// Deepest nesting of arrays and objects accepted in the whole envelope.
inline constexpr std::size_t kMaxMessageDepth = 64;
inline constexpr std::size_t kMaxCommandBytes = 256;
inline constexpr std::size_t kMaxOriginBytes = 2048;
inline constexpr std::size_t kMaxKeyBytes = 256;

struct Message {
  std::string key;
  std::string origin;   // as the sending document claims it
  std::string command;  // exactly as the page called it
  Payload payload;      // an object, or bytes
};

struct MessageError {
  enum class Kind {
    TooLarge,     // over kMaxMessageBytes
    TooDeep,      // over kMaxMessageDepth
    NotJson,      // not well-formed JSON (or not UTF-8)
    NotObject,    // the envelope is not an object
    UnknownField, // a key other than key, origin, cmd, args, bytes
    MissingField, // key, origin, cmd, or both of args and bytes absent
    WrongType,    // a field of the wrong JSON type
    BadValue,     // empty or over-long name, over-long key or origin
    BothPayloads, // args and bytes together
    BadBase64,    // bytes is not canonical standard base64
  };
  Kind kind;
  std::string text;  // readable, for logs and the page's rejection
  // The command name when it could be read (for the refusal text), else empty.
  std::string command;
};

// A Message, or why the text is not a valid envelope.
std::variant<Message, MessageError> decode_message(std::string_view text);

}  // namespace bridge
