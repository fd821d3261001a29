/*
 * Converts between raw and percent-encoded bytes, appending to the caller's string. The encoder
 * copies each run of bytes outside the set in one append, then passes the byte that ended it to
 * append_encoded_character, whose return value says how far to advance.
 */
#include "url/percent_encoding.h"

#include "text/utf8.h"

namespace url::detail {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void append_encoded_byte(std::string& out, unsigned char b) {
  // There is no terminating zero, so the length is passed to append. 0x2F gives "%2F".
  const char buf[3] = {'%', kHex[b >> 4], kHex[b & 0xF]};
  out.append(buf, 3);
}

}  // namespace

// Reads in[i] before any check, so i must be below in.size().
size_t append_encoded_character(std::string& out, std::string_view in, size_t i) {
  const auto* p = reinterpret_cast<const unsigned char*>(in.data()) + i;
  if (*p < 0x80) {
    append_encoded_byte(out, *p);
    return 1;
  }
  bool valid = false;
  const size_t len = text::utf8_sequence(p, in.size() - i, valid);
  if (valid) {
    for (size_t k = 0; k < len; ++k) append_encoded_byte(out, p[k]);
  } else {
    out.append("%EF%BF%BD");
  }
  return len;
}

void append_percent_encoded(std::string& out, std::string_view in, EncodeSet set) {
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const size_t n = in.size();
  size_t i = 0;
  while (i < n) {
    size_t run = i;
    while (run < n && !in_encode_set(p[run], set)) ++run;
    out.append(in.data() + i, run - i);
    if (run == n) break;
    i = run + append_encoded_character(out, in, run);
  }
}

void append_percent_decoded(std::string& out, std::string_view in) {
  const size_t n = in.size();
  for (size_t i = 0; i < n; ++i) {
    int hi = 0, lo = 0;
    // "%41" gives 4 * 16 + 1 = 65, "A". Output is not scanned again, so "%2541" stops at "%41".
    if (in[i] == '%' && i + 2 < n && (hi = hex_value(in[i + 1])) >= 0 && (lo = hex_value(in[i + 2])) >= 0) {
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(in[i]);
    }
  }
}

}  // namespace url::detail
