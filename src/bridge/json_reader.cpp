/*
 * Parses JSON text into nlohmann::json values by recursive descent. value() looks at the first
 * character and hands over to string(), number() or itself for nested containers; all of them move
 * the one cursor pos_ forward over text_. A false result ends the whole read and passes straight
 * up through the callers. failure_ keeps the first recorded reason, depth_ bounds the recursion,
 * and consumed_, when set, is told how far long string text has been copied.
 */
#include "bridge/json_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <locale.h>

#include "text/utf8.h"

namespace bridge {
namespace {

using nlohmann::json;

// Bytes that end a plain run inside a string: the quote, the backslash, control
// bytes and the lead of a multi-byte sequence (checked one at a time).
constexpr std::array<bool, 256> kStringStop = [] {
  std::array<bool, 256> stop{};
  for (int c = 0; c < 0x20; ++c) stop[c] = true;
  for (int c = 0x80; c < 0x100; ++c) stop[c] = true;
  stop['"'] = stop['\\'] = true;
  return stop;
}();

// The length of the plain run at p (no byte of kStringStop), eight bytes at a
// time while it lasts.
std::size_t plain_run(const unsigned char* p, std::size_t n) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  std::size_t i = 0;
  // Stops while fewer than eight bytes are left, so memcpy never reads past the end; the byte loop
  // below handles the tail.
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    const uint64_t quote = w ^ (kOnes * '"'), backslash = w ^ (kOnes * '\\');
    // A byte is flagged when it is zero after the xor (the quote, the backslash),
    // below 0x20, or has its high bit set.
    const uint64_t stop = ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) |
                          ((w - kOnes * 0x20) & ~w) | w;
    // Only asks whether some byte of the word is flagged. A borrow in the subtractions can wrongly
    // flag a byte next to a real match, but cannot start without one, so the word test holds. The
    // byte loop then finds the exact place, whatever the machine's byte order.
    if (stop & kHighs) break;
  }
  while (i < n && !kStringStop[p[i]]) ++i;
  return i;
}

// Encodes one code point in one to four bytes: U+1F600 becomes F0 9F 98 80. Surrogates are not
// filtered here; escape() replaces or combines them first.
void append_utf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

constexpr unsigned kReplacement = 0xFFFD;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// strtod in the C locale, whatever locale the toolkit set.
double c_locale_strtod(const std::string& token) {
  // Made once and kept for the life of the process. Under a locale with a decimal comma, plain
  // strtod would stop at the point and read "2.5" as 2.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return strtod_l(token.c_str(), nullptr, c_locale);
}

}  // namespace

// The first reason wins, so a later one cannot hide it. The result is always false, which lets
// callers write return fail(...).
bool JsonReader::fail(Failure why) {
  if (failure_ == Failure::None) failure_ = why;
  return false;
}

// Moves the cursor only on a full match. A mismatch records no reason, so false can reach the
// caller with failure_ still None.
bool JsonReader::expect(std::string_view literal) {
  if (text_.substr(pos_, literal.size()) != literal) return false;
  pos_ += literal.size();
  return true;
}

void JsonReader::skip_blanks() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
    ++pos_;
  }
}

bool JsonReader::hex4(unsigned& out) {
  // pos_ never passes the end, so the subtraction cannot wrap.
  if (text_.size() - pos_ < 4) return fail(Failure::Malformed);
  out = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = text_[pos_++];
    unsigned digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return fail(Failure::Malformed);
    // Each digit shifts the earlier ones up by four bits: "20AC" goes 0x2, 0x20, 0x20A, 0x20AC.
    out = out << 4 | digit;
  }
  return true;
}

// After the backslash.
bool JsonReader::escape(std::string& out) {
  if (pos_ >= text_.size()) return fail(Failure::Malformed);
  const char c = text_[pos_++];
  switch (c) {
    case '"': out.push_back('"'); return true;
    case '\\': out.push_back('\\'); return true;
    case '/': out.push_back('/'); return true;
    case 'b': out.push_back('\b'); return true;
    case 'f': out.push_back('\f'); return true;
    case 'n': out.push_back('\n'); return true;
    case 'r': out.push_back('\r'); return true;
    case 't': out.push_back('\t'); return true;
    case 'u': break;
    default: return fail(Failure::Malformed);
  }
  unsigned unit;
  if (!hex4(unit)) return false;
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    append_utf8(out, kReplacement);  // a low surrogate with no high one before it
  } else if (unit >= 0xD800 && unit <= 0xDBFF) {
    // A high surrogate pairs only with an escaped low one right after it.
    const std::size_t at = pos_;
    unsigned low;
    if (text_.substr(pos_, 2) == "\\u" && (pos_ += 2, hex4(low)) && low >= 0xDC00 && low <= 0xDFFF) {
      append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else {
      if (failure_ != Failure::None) return false;
      pos_ = at;  // whatever follows is read on its own
      append_utf8(out, kReplacement);
    }
  } else {
    append_utf8(out, unit);
  }
  return true;
}

// Appends text_[pos_, end) to out. A long run goes over in slices, the text behind
// each slice given up as soon as it is copied.
void JsonReader::append_run(std::string& out, std::size_t end) {
  constexpr std::size_t kSlice = 1u << 20;
  // Without a consumed_ callback, or for a run of at most 1 MiB, one append does it and nothing is
  // reported.
  if (!consumed_ || end - pos_ <= kSlice) {
    out.append(text_.data() + pos_, end - pos_);
    pos_ = end;
    return;
  }
  // Reserved up front so that the slices below do not make the string reallocate and copy itself
  // again.
  out.reserve(out.size() + (end - pos_));
  while (pos_ < end) {
    const std::size_t n = std::min(kSlice, end - pos_);
    out.append(text_.data() + pos_, n);
    pos_ += n;
    // Text before pos_ may be gone after this call, so nothing may go back behind it. A run of 2.5
    // MiB makes three calls, after 1, 2 and 2.5 MiB.
    consumed_(pos_);
  }
}

bool JsonReader::string(std::string& out, std::size_t max_bytes) {
  if (!expect("\"")) return false;
  out.clear();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
  for (;;) {
    const std::size_t run = plain_run(bytes + pos_, text_.size() - pos_);
    // The inner min keeps the subtraction from wrapping once out is over the limit. With max_bytes
    // 10 and 8 bytes held, a run of 3 is refused before it is copied.
    if (run > max_bytes - std::min(max_bytes, out.size())) return fail(Failure::TooLong);  // not copied first
    append_run(out, pos_ + run);
    // Escapes and multi-byte characters are appended unchecked at the end of a round, so their
    // growth is caught here, before the closing quote can be accepted. The limit counts decoded
    // bytes, not source text.
    if (out.size() > max_bytes) return fail(Failure::TooLong);
    if (pos_ >= text_.size()) return fail(Failure::Malformed);
    const unsigned char c = bytes[pos_];
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (c == '\\') {
      ++pos_;
      if (!escape(out)) return false;
    } else if (c >= 0x80) {
      bool valid = false;
      // Multi-byte text is checked one sequence at a time and copied unchanged; an invalid
      // sequence fails the read instead of being replaced.
      const std::size_t n = text::utf8_sequence(bytes + pos_, text_.size() - pos_, valid);
      if (!valid) return fail(Failure::Malformed);
      out.append(text_.data() + pos_, n);
      pos_ += n;
    } else {
      return fail(Failure::Malformed);  // a control byte
    }
  }
}

bool JsonReader::number(json& out) {
  const std::size_t start = pos_;
  auto digits = [&] {
    const std::size_t from = pos_;
    while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
    return pos_ > from;
  };
  const bool negative = pos_ < text_.size() && text_[pos_] == '-';
  if (negative) ++pos_;
  // A leading zero stands alone. In [01] the number ends after 0, and the array then fails because
  // it finds "1" where a comma or "]" must be.
  if (pos_ < text_.size() && text_[pos_] == '0') {
    ++pos_;
  } else if (!digits()) {
    return fail(Failure::Malformed);
  }
  bool integral = true;
  if (pos_ < text_.size() && text_[pos_] == '.') {
    ++pos_;
    if (!digits()) return fail(Failure::Malformed);
    integral = false;
  }
  if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    if (!digits()) return fail(Failure::Malformed);
    integral = false;
  }
  const char* first = text_.data() + start;
  const char* last = text_.data() + pos_;
  if (integral) {
    // An integer that does not fit 64 bits is read as a floating point number.
    if (negative) {
      int64_t v;
      if (std::from_chars(first, last, v).ec == std::errc()) {
        out = v;
        return true;
      }
    } else {
      // Non-negative integers are stored as unsigned, the kind that to_byte() in args.cpp accepts.
      // 18446744073709551616 is one too large and falls through to the double below.
      uint64_t v;
      if (std::from_chars(first, last, v).ec == std::errc()) {
        out = v;
        return true;
      }
    }
  }
  const double v = c_locale_strtod(std::string(first, last));
  // 1e400 overflows to infinity, which JSON cannot express, so it is malformed.
  if (!std::isfinite(v)) return fail(Failure::Malformed);
  out = v;
  return true;
}

bool JsonReader::value(json& out) {
  skip_blanks();
  if (pos_ >= text_.size()) return fail(Failure::Malformed);
  const char c = text_[pos_];
  bool ok = true;
  if (c == '{' || c == '[') {
    // Counted before anything inside is read: with max_depth_ 2, "[[[" fails at the third bracket.
    // The count goes back down only when a container is complete.
    if (++depth_ > max_depth_) return fail(Failure::TooDeep);
    ++pos_;
    const char close = c == '{' ? '}' : ']';
    out = c == '{' ? json::object() : json::array();
    skip_blanks();
    if (pos_ < text_.size() && text_[pos_] == close) {
      ++pos_;
    } else {
      for (;;) {
        if (c == '{') {
          std::string name;
          skip_blanks();
          if (!string(name)) return false;
          skip_blanks();
          if (!expect(":")) return false;
          // The last of repeated names wins.
          if (!value(out[std::move(name)])) return false;
        } else {
          // The element is added as null and filled in place, which avoids copying nested values.
          // The reference stays valid because this array does not grow while its element is being
          // read.
          out.push_back(json());
          if (!value(out.back())) return false;
        }
        skip_blanks();
        if (pos_ < text_.size() && text_[pos_] == ',') {
          ++pos_;
          // Another element must follow a comma: in "[1,]" value() meets "]" and fails in
          // number().
          continue;
        }
        if (!expect(std::string_view(&close, 1))) return false;
        break;
      }
    }
    --depth_;
  } else if (c == '"') {
    std::string s;
    ok = string(s);
    out = std::move(s);
  } else if (text_.substr(pos_, 4) == "true") {
    pos_ += 4;
    out = true;
  } else if (text_.substr(pos_, 5) == "false") {
    pos_ += 5;
    out = false;
  } else if (text_.substr(pos_, 4) == "null") {
    pos_ += 4;
    out = nullptr;
  } else {
    ok = number(out);
  }
  // Lets the caller look straight at the next meaningful character. Text left over after the value
  // is not checked here.
  if (ok) skip_blanks();
  return ok;
}

}  // namespace bridge
