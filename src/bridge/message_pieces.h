// A long envelope travels as pieces, each one message of its own that starts with
// the key like any envelope:
//   {"key":"<page bridge key>","part":<i>,"of":<n>}<piece i of the envelope's text>
// with i from 0 to n - 1. The page API script posts every piece of a call in one
// turn of its script, so the pieces of one envelope arrive in order with nothing
// between them. The shell answers the last piece with the call's answer and each
// other piece with null.
//
// The web engine makes several copies of every message it carries; pieces keep
// those copies to the size of a piece, and MessageAssembly holds the envelope's
// text once, giving its pages back as the reader moves past them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "bridge/message.h"

namespace bridge {

// Longest piece header after the key prefix: "part":<6 digits>,"of":<6 digits>} .
inline constexpr std::size_t kPieceHeaderMaxBytes = 32;

struct PieceHeader {
  std::size_t index = 0;
  std::size_t count = 0;
  std::size_t text_at = 0;  // where the piece's text starts in the message
};

// The header of a piece, read after the key prefix (key_prefix_bytes long) from the
// message's start (at least its first key_prefix_bytes + kPieceHeaderMaxBytes
// bytes, or all of it). nullopt when the message is not a piece: an ordinary
// envelope, or a header out of form or out of range.
std::optional<PieceHeader> read_piece_header(std::string_view start, std::size_t key_prefix_bytes);

// The text of one envelope gathered from its pieces. Holds its own pages from the
// first piece until the envelope is read or dropped.
class MessageAssembly {
 public:
  enum class Step {
    More,     // the piece was taken; more are to come
    Whole,    // that was the last piece: text() is the envelope
    Refused,  // a piece out of order: nothing is kept
  };

  MessageAssembly() = default;
  MessageAssembly(const MessageAssembly&) = delete;
  MessageAssembly& operator=(const MessageAssembly&) = delete;
  ~MessageAssembly();

  // Adds one piece. Piece 0 always starts a new envelope (whatever was gathered
  // before is dropped); any other must be the one after the last taken, of the
  // same count. Bytes past kMaxMessageBytes are counted, not kept.
  Step add(const PieceHeader& header, std::string_view text);

  // The envelope's text as kept (at most kMaxMessageBytes bytes), and its whole
  // length in bytes, which is longer when the envelope is over the limit.
  std::string_view text() const { return {data_, kept_}; }
  std::size_t size() const { return size_; }

  // Gives back the memory of the text before offset (whole pages only); the
  // text there must not be read again.
  void release_before(std::size_t offset);

  // Drops what was gathered.
  void clear();

 private:
  char* data_ = nullptr;  // a mapping of kMaxMessageBytes, touched as filled
  std::size_t kept_ = 0;
  std::size_t size_ = 0;
  std::size_t released_ = 0;
  std::size_t next_ = 0;   // index of the piece expected next
  std::size_t count_ = 0;  // pieces of the envelope being gathered
};

// decode_message for an envelope gathered by `assembly` (after Step::Whole): the
// pages of its text are given back as they are read, so that the text and the
// values made from it are not both held whole. The assembly is cleared.
std::variant<Message, MessageError> decode_assembled_message(MessageAssembly& assembly);

}  // namespace bridge
