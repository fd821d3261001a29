/*
 * Walks DER bytes with a cursor: a successful read returns a view into the caller's buffer, not a
 * copy, and moves past the element. The buffer must therefore outlive the contents handed out.
 */
#include "commands/update/der_reader.h"

#include <cstddef>

namespace commands::der {

namespace {

constexpr std::size_t kLongestLengthBytes = 4;

}  // namespace

std::optional<Bytes> Reader::read(uint8_t tag) {
  if (rest_.size() < 2 || rest_[0] != tag) return std::nullopt;
  std::size_t length = rest_[1];
  std::size_t header = 2;
  if (length & 0x80) {
    const std::size_t count = length & 0x7F;
    // 0x80 (indefinite), more bytes than we take, or a leading zero byte: not DER.
    if (count == 0 || count > kLongestLengthBytes || rest_.size() < 2 + count || rest_[2] == 0) return std::nullopt;
    length = 0;
    // Big-endian: the length bytes 82 01 00 give 1 * 256 + 0 = 256, with a header of 4 bytes.
    for (std::size_t i = 0; i < count; ++i) length = (length << 8) | rest_[2 + i];
    if (length < 0x80) return std::nullopt;  // fits the short form
    header += count;
  }
  // The header is known to fit by now, so this subtraction cannot wrap, whereas header + length
  // could with a 32-bit size_t.
  if (rest_.size() - header < length) return std::nullopt;
  const Bytes contents = rest_.subspan(header, length);
  rest_ = rest_.subspan(header + length);
  return contents;
}

std::optional<Bytes> read_whole(Bytes bytes, uint8_t tag) {
  Reader reader(bytes);
  auto contents = reader.read(tag);
  if (!contents || !reader.at_end()) return std::nullopt;
  return contents;
}

std::optional<Bytes> read_unsigned(Reader& reader) {
  // The reader moves past the INTEGER even when its value is then refused below.
  auto contents = reader.read(kInteger);
  if (!contents || contents->empty()) return std::nullopt;
  const Bytes b = *contents;
  if (b[0] & 0x80) return std::nullopt;                              // negative
  if (b.size() > 1 && b[0] == 0 && !(b[1] & 0x80)) return std::nullopt;  // not minimal
  return b;
}

}  // namespace commands::der
