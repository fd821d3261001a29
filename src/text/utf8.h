// UTF-8 sequence checks by the Unicode "maximal subpart" rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Length of the UTF-8 sequence at p (n > 0 bytes available, *p >= 0x80).
// Sets valid; when the sequence is ill-formed the length is that of its
// maximal subpart (at least 1), which a decoder replaces with one U+FFFD.
inline size_t utf8_sequence(const unsigned char* p, size_t n, bool& valid) {
  const unsigned char lead = p[0];
  size_t len;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    valid = false;
    return 1;
  }
  for (size_t i = 1; i < len; ++i) {
    const unsigned char b = i < n ? p[i] : 0;
    const bool ok = i < n && (i == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF));
    if (!ok) {
      valid = false;
      return i;
    }
  }
  valid = true;
  return len;
}

// `bytes` with every ill-formed sequence replaced by U+FFFD, one replacement per
// maximal subpart, as the UTF-8 decoders of browsers do.
std::string lossy_utf8(std::string_view bytes);

}  // namespace text
