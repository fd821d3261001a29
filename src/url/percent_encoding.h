// Percent-encode sets and percent encoding/decoding of UTF-8 text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace url::detail {

// Each set is one bit; kEncodeTable[b] holds the sets that contain byte b.
// Every byte >= 0x80 is in every set.
enum EncodeSet : uint8_t {
  kC0ControlSet = 1 << 0,
  kFragmentSet = 1 << 1,
  kQuerySet = 1 << 2,
  kSpecialQuerySet = 1 << 3,
  kPathSet = 1 << 4,
  kUserinfoSet = 1 << 5,
};

constexpr std::array<uint8_t, 256> make_encode_table() {
  std::array<uint8_t, 256> t{};
  auto add = [&t](std::string_view chars, uint8_t sets) {
    for (char c : chars) t[static_cast<unsigned char>(c)] |= sets;
  };
  const uint8_t all = kC0ControlSet | kFragmentSet | kQuerySet | kSpecialQuerySet | kPathSet | kUserinfoSet;
  for (int b = 0; b < 0x20; ++b) t[b] = all;
  for (int b = 0x7F; b < 0x100; ++b) t[b] = all;
  const uint8_t query_and_up = kQuerySet | kSpecialQuerySet | kPathSet | kUserinfoSet;
  add(" \"<>", kFragmentSet | query_and_up);
  add("`", kFragmentSet | kPathSet | kUserinfoSet);
  add("#", query_and_up);
  add("'", kSpecialQuerySet);
  add("?^{}", kPathSet | kUserinfoSet);
  add("/:;=@[\\]|", kUserinfoSet);
  return t;
}

inline constexpr std::array<uint8_t, 256> kEncodeTable = make_encode_table();

inline bool in_encode_set(unsigned char b, EncodeSet set) { return kEncodeTable[b] & set; }

// Appends in to out, percent-encoding the bytes in set. Non-ASCII text is
// encoded one UTF-8 sequence at a time; an ill-formed subsequence is encoded
// as U+FFFD ("%EF%BF%BD").
void append_percent_encoded(std::string& out, std::string_view in, EncodeSet set);

// Appends the percent-encoding of the one character at in[i] (an ASCII byte
// or a UTF-8 sequence, read as U+FFFD when ill-formed); returns its length.
size_t append_encoded_character(std::string& out, std::string_view in, size_t i);

// Appends the percent-decoding of in (bytes; "%" not followed by two hex
// digits stays as it is).
void append_percent_decoded(std::string& out, std::string_view in);

}  // namespace url::detail
