// Decoding the envelope that the page API script posts for every call, always in
// this order and with no white space between its members:
//   {"key":"<page bridge key>","origin":"<location.origin>","cmd":"<name>","args":<value>}
//   {"key":...,"origin":...,"cmd":...,"bytes":"<standard base64>"}      (a byte buffer)
// A message that does not start with the key is refused before anything of it is
// read (KeyPrefix), so a frame without the key costs the same whatever it sends.
// The decoder checks form only: the origin is judged by the caller.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "bridge/payload.h"

namespace bridge {

// Largest envelope accepted, in bytes of JSON text.
inline constexpr std::size_t kMaxMessageBytes = 64u * 1024u * 1024u;
// Deepest nesting of arrays and objects accepted in the whole envelope (the
// envelope itself is the first level).
inline constexpr std::size_t kMaxMessageDepth = 64;
inline constexpr std::size_t kMaxOriginBytes = 2048;

// The fixed start of every envelope of this process: {"key":"<key>", .
class KeyPrefix {
 public:
  explicit KeyPrefix(std::string_view key);
  // Whether text starts with the prefix. The time depends on the prefix's length
  // only: neither on the text's length nor on where a wrong key differs.
  bool starts(std::string_view text) const;
  // Its length in bytes, and in UTF-16 code units (it is ASCII).
  std::size_t size() const { return prefix_.size(); }

 private:
  std::string prefix_;
};

struct Message {
  std::string key;
  std::string origin;   // as the sending document claims it
  std::string command;  // exactly as the page called it (may be empty)
  Payload payload;      // any value, or bytes
};

struct MessageError {
  enum class Kind {
    TooLarge,   // over kMaxMessageBytes
    TooDeep,    // over kMaxMessageDepth
    Malformed,  // not an envelope of the page API script (or not well-formed JSON)
    BadValue,   // over-long origin
    BadBase64,  // bytes is not canonical standard base64
  };
  Kind kind;
  // For the limits (TooLarge, TooDeep) the page's rejection, naming the command
  // and the limit; otherwise what is wrong, for the access refusal's braces.
  std::string text;
  // The command name when it could be read, else empty.
  std::string command;
};

// A Message, or why the text is not a valid envelope.
std::variant<Message, MessageError> decode_message(std::string_view text);

// What else decode_message may be told of its text: the whole envelope's length in
// bytes when the text is only the start of it (an envelope over the limit is kept
// only up to the limit), and whom to tell, while a long string is read, that the
// text before an offset will not be read again.
struct DecodeSource {
  std::size_t whole_size;
  std::function<void(std::size_t offset)> consumed;
};
std::variant<Message, MessageError> decode_message(std::string_view text, const DecodeSource& source);

}  // namespace bridge
