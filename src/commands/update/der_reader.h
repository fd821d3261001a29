// A strict reader of the few DER elements in public keys and signatures: one
// tag-length-value at a time, definite minimal lengths only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace commands::der {

inline constexpr uint8_t kInteger = 0x02;
inline constexpr uint8_t kBitString = 0x03;
inline constexpr uint8_t kNull = 0x05;
inline constexpr uint8_t kObjectId = 0x06;
inline constexpr uint8_t kSequence = 0x30;

using Bytes = std::span<const uint8_t>;

class Reader {
 public:
  explicit Reader(Bytes bytes) : rest_(bytes) {}

  // The contents of the next element when its tag is `tag` and its length is
  // encoded in DER's minimal form; nullopt otherwise (the reader does not move).
  std::optional<Bytes> read(uint8_t tag);
  // Whether the next element has this tag.
  bool next_is(uint8_t tag) const { return !rest_.empty() && rest_[0] == tag; }
  bool at_end() const { return rest_.empty(); }

 private:
  Bytes rest_;
};

// The contents of `bytes` when it is one element of `tag` and nothing follows it.
std::optional<Bytes> read_whole(Bytes bytes, uint8_t tag);

// The contents of the next INTEGER when it is positive or zero and minimally
// encoded (a leading 0x00 only before a byte of 0x80 or more): big-endian,
// possibly with that leading 0x00, as libgcrypt reads an MPI.
std::optional<Bytes> read_unsigned(Reader& reader);

}  // namespace commands::der
