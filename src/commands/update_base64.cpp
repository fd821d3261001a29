#include "commands/update_base64.h"

namespace commands {

namespace {

constexpr int kSkip = -1;
constexpr int kEnd = -2;
constexpr int kBad = -3;

int symbol_value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  switch (c) {
    case '+': return 62;
    case '/': return 63;
    case '\t': case '\n': case '\r': case ' ': return kSkip;
    case '=': return kEnd;
    default: return kBad;
  }
}

}  // namespace

std::optional<std::vector<uint8_t>> decode_update_base64(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3 + 3);
  uint32_t bits = 0;
  int held = 0;
  for (unsigned char c : text) {
    const int value = symbol_value(c);
    if (value == kSkip) continue;
    if (value == kEnd) break;
    if (value == kBad) return std::nullopt;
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

}  // namespace commands
