// Base64 of the standard alphabet (RFC 4648 section 4), in the two forms the
// program reads: the canonical form of the bridge's byte payloads, and the
// lenient form in which a page streams installer chunks. One table-driven
// decoder serves both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace text {

enum class Base64Form {
  // Padded to a multiple of 4, no white space, unused trailing bits zero.
  Canonical,
  // Blanks (tab, line feed, carriage return, space) skipped anywhere, the first
  // "=" ending the text, no rule on length or padding; leftover bits (fewer than
  // 8) at the end dropped. Only a byte outside the alphabet before the first "="
  // is an error.
  Lenient,
};

// Room that decoding a text of this many bytes needs, in either form.
constexpr std::size_t base64_decoded_room(std::size_t text_bytes) { return text_bytes / 4 * 3 + 3; }

// Decodes `in` into out, which has room for base64_decoded_room(in.size())
// bytes; the number of bytes written, or nullopt when `in` is not of the form
// (out then holds no meaningful bytes). out may be in.data() itself: no byte is
// written before the text under it has been read, so a text can be decoded in
// place.
std::optional<std::size_t> decode_base64_into(std::string_view in, Base64Form form, uint8_t* out);

// The same, as a new vector.
std::optional<std::vector<uint8_t>> decode_base64_canonical(std::string_view in);
std::optional<std::vector<uint8_t>> decode_base64_lenient(std::string_view in);

}  // namespace text
