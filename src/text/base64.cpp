#include "text/base64.h"

#include <array>

namespace text {

namespace {

// What each byte is: a symbol's value (0-63), or one of these.
constexpr int8_t kInvalid = -1;
constexpr int8_t kBlank = -2;
constexpr int8_t kPad = -3;

constexpr std::array<int8_t, 256> kTable = [] {
  std::array<int8_t, 256> table{};
  table.fill(kInvalid);
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
  for (char c : {'\t', '\n', '\r', ' '}) table[static_cast<unsigned char>(c)] = kBlank;
  table['='] = kPad;
  return table;
}();

int8_t value_of(char c) { return kTable[static_cast<unsigned char>(c)]; }

// Four symbol values (each 0-63) as one 24-bit group, or a negative number when
// any of the four is not a symbol.
int32_t quad(const char* p) {
  return (int32_t(value_of(p[0])) << 18) | (int32_t(value_of(p[1])) << 12) | (int32_t(value_of(p[2])) << 6) |
         int32_t(value_of(p[3]));
}

uint8_t* put3(uint8_t* out, int32_t group) {
  out[0] = uint8_t(group >> 16);
  out[1] = uint8_t(group >> 8);
  out[2] = uint8_t(group);
  return out + 3;
}

std::optional<std::size_t> decode_canonical(std::string_view in, uint8_t* const start) {
  if (in.size() % 4 != 0) return std::nullopt;
  uint8_t* out = start;
  if (in.empty()) return 0;
  const std::size_t body = in.size() - 4;
  for (std::size_t i = 0; i < body; i += 4) {
    const int32_t group = quad(in.data() + i);
    if (group < 0) return std::nullopt;
    out = put3(out, group);
  }
  // The last group: "xx==", "xxx=" or "xxxx", with the unused bits zero.
  const char* last = in.data() + body;
  const int8_t v0 = value_of(last[0]), v1 = value_of(last[1]), v2 = value_of(last[2]), v3 = value_of(last[3]);
  if (v0 < 0 || v1 < 0) return std::nullopt;
  if (v2 == kPad && v3 == kPad) {
    if (v1 & 0x0F) return std::nullopt;
    *out++ = uint8_t(v0 << 2 | v1 >> 4);
  } else if (v2 >= 0 && v3 == kPad) {
    if (v2 & 0x03) return std::nullopt;
    *out++ = uint8_t(v0 << 2 | v1 >> 4);
    *out++ = uint8_t(v1 << 4 | v2 >> 2);
  } else if (v2 >= 0 && v3 >= 0) {
    out = put3(out, (int32_t(v0) << 18) | (int32_t(v1) << 12) | (int32_t(v2) << 6) | v3);
  } else {
    return std::nullopt;
  }
  return static_cast<std::size_t>(out - start);
}

std::optional<std::size_t> decode_lenient(std::string_view in, uint8_t* const start) {
  uint8_t* out = start;
  const char* p = in.data();
  const char* const end = p + in.size();
  uint32_t bits = 0;
  int held = 0;
  while (p < end) {
    // Whole groups of four symbols at once while nothing is held over.
    if (held == 0) {
      while (end - p >= 4) {
        const int32_t group = quad(p);
        if (group < 0) break;
        out = put3(out, group);
        p += 4;
      }
      if (p == end) break;
    }
    const int8_t value = value_of(*p++);
    if (value >= 0) {
      bits = (bits << 6) | static_cast<uint32_t>(value);
      held += 6;
      if (held >= 8) {
        held -= 8;
        *out++ = static_cast<uint8_t>(bits >> held);
        bits &= (1u << held) - 1;
      }
    } else if (value == kPad) {
      break;
    } else if (value != kBlank) {
      return std::nullopt;
    }
  }
  return static_cast<std::size_t>(out - start);
}

std::optional<std::vector<uint8_t>> decode_to_vector(std::string_view in, Base64Form form) {
  std::vector<uint8_t> out(base64_decoded_room(in.size()));
  auto written = decode_base64_into(in, form, out.data());
  if (!written) return std::nullopt;
  out.resize(*written);
  return out;
}

}  // namespace

std::optional<std::size_t> decode_base64_into(std::string_view in, Base64Form form, uint8_t* out) {
  return form == Base64Form::Canonical ? decode_canonical(in, out) : decode_lenient(in, out);
}

std::optional<std::vector<uint8_t>> decode_base64_canonical(std::string_view in) {
  return decode_to_vector(in, Base64Form::Canonical);
}

std::optional<std::vector<uint8_t>> decode_base64_lenient(std::string_view in) {
  return decode_to_vector(in, Base64Form::Lenient);
}

}  // namespace text
