#include "text/base64.h"

#include <array>

namespace text {

namespace {

// The value of a symbol of the alphabet, or -1.
int symbol_value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool is_blank(unsigned char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

}  // namespace

std::optional<std::vector<uint8_t>> decode_base64_canonical(std::string_view in) {
  if (in.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (!in.empty() && in.back() == '=') pad = (in.size() >= 2 && in[in.size() - 2] == '=') ? 2 : 1;
  std::vector<uint8_t> out;
  out.reserve(in.size() / 4 * 3);
  for (std::size_t i = 0; i < in.size(); i += 4) {
    const bool last = i + 4 == in.size();
    std::array<int, 4> v{};
    for (std::size_t j = 0; j < 4; ++j) {
      const bool padding_slot = last && j >= 4 - pad;
      v[j] = padding_slot ? (in[i + j] == '=' ? 0 : -1) : symbol_value(static_cast<unsigned char>(in[i + j]));
      if (v[j] < 0) return std::nullopt;
    }
    const uint32_t n = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
    out.push_back(uint8_t(n >> 16));
    if (last && pad == 2) {
      if (n & 0xFFFF) return std::nullopt;
      break;
    }
    out.push_back(uint8_t(n >> 8));
    if (last && pad == 1) {
      if (n & 0xFF) return std::nullopt;
      break;
    }
    out.push_back(uint8_t(n));
  }
  return out;
}

std::optional<std::vector<uint8_t>> decode_base64_lenient(std::string_view in) {
  std::vector<uint8_t> out;
  out.reserve(in.size() / 4 * 3 + 3);
  uint32_t bits = 0;
  int held = 0;
  for (unsigned char c : in) {
    if (is_blank(c)) continue;
    if (c == '=') break;
    const int value = symbol_value(c);
    if (value < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out.push_back(static_cast<uint8_t>(bits >> held));
      bits &= (1u << held) - 1;
    }
  }
  return out;
}

}  // namespace text
