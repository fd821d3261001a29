/*
 * Cleans the input, hands it to the parser, and reads components back out of the finished href by
 * the offsets stored beside it. Accessors that return a string_view point into href_, so their
 * results must not outlive the Url or a change to it. Only the origin of a blob address needs a
 * second parse.
 */
#include "url/url.h"

#include <cstring>

#include "url/parser.h"
#include "url/scheme.h"

namespace url {
namespace {

// Offsets are 32-bit, and percent-encoding can grow a byte nine-fold.
constexpr size_t kMaxInput = size_t{1} << 28;

bool is_c0_or_space(char c) { return static_cast<unsigned char>(c) <= 0x20; }
bool is_tab_or_newline(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// Eight bytes at a time: a byte below 0x0E flags the word, which is then
// checked byte by byte (tab, LF and CR are 0x09, 0x0A, 0x0D).
bool has_tab_or_newline(std::string_view s) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    // Subtracting 0x0E sets the top bit of a byte below 0x0E, and ~word drops bytes that had it
    // set already. A borrow can also flag the next byte up, such as 0x0E itself, so a hit only
    // means the word needs the exact check; a real match is never missed.
    if (((word - kOnes * 0x0E) & ~word & kHighs) != 0) {
      for (size_t k = i; k < i + 8; ++k) {
        if (is_tab_or_newline(s[k])) return true;
      }
    }
  }
  for (; i < s.size(); ++i) {
    if (is_tab_or_newline(s[i])) return true;
  }
  return false;
}

}  // namespace

uint32_t Url::path_end() const {
  // The query comes before the fragment, so its "?" ends the path when both are present.
  if (query_begin_ != kNone) return query_begin_;
  if (fragment_begin_ != kNone) return fragment_begin_;
  return static_cast<uint32_t>(href_.size());
}

std::string_view Url::scheme() const { return std::string_view(href_).substr(0, scheme_end_); }

std::string Url::protocol() const { return href_.substr(0, scheme_end_ + 1); }

std::string_view Url::username() const {
  // Without a host there is no "//", and scheme_end_ + 3 would not be the start of a username.
  if (!has_host_) return {};
  return std::string_view(href_).substr(scheme_end_ + 3, username_end_ - (scheme_end_ + 3));
}

std::string_view Url::password() const {
  if (!has_host_ || username_end_ >= host_begin_ || href_[username_end_] != ':') return {};
  return std::string_view(href_).substr(username_end_ + 1, host_begin_ - 1 - (username_end_ + 1));
}

std::string_view Url::hostname() const {
  return std::string_view(href_).substr(host_begin_, host_end_ - host_begin_);
}

std::string Url::host() const { return href_.substr(host_begin_, port_end_ - host_begin_); }

std::string Url::port() const {
  // Without a port, port_end_ equals host_end_ and the unsigned length below would wrap around.
  if (port_ < 0) return {};
  return href_.substr(host_end_ + 1, port_end_ - (host_end_ + 1));
}

std::optional<uint16_t> Url::port_number() const {
  if (port_ < 0) return std::nullopt;
  return static_cast<uint16_t>(port_);
}

std::string_view Url::pathname() const {
  return std::string_view(href_).substr(path_begin_, path_end() - path_begin_);
}

std::optional<std::string_view> Url::query() const {
  if (query_begin_ == kNone) return std::nullopt;
  const uint32_t end = fragment_begin_ != kNone ? fragment_begin_ : static_cast<uint32_t>(href_.size());
  return std::string_view(href_).substr(query_begin_ + 1, end - (query_begin_ + 1));
}

std::optional<std::string_view> Url::fragment() const {
  if (fragment_begin_ == kNone) return std::nullopt;
  return std::string_view(href_).substr(fragment_begin_ + 1);
}

std::string Url::search() const {
  const auto q = query();
  // A bare "?" gives "" here, while query() still tells an empty query from a missing one.
  if (!q || q->empty()) return {};
  return std::string("?").append(*q);
}

std::string Url::hash() const {
  const auto f = fragment();
  if (!f || f->empty()) return {};
  return std::string("#").append(*f);
}

bool Url::is_special() const { return detail::is_special(detail::SchemeKind(scheme_kind_)); }

std::string Url::origin() const {
  using detail::SchemeKind;
  switch (SchemeKind(scheme_kind_)) {
    case SchemeKind::kHttp:
    case SchemeKind::kHttps:
    case SchemeKind::kWs:
    case SchemeKind::kWss:
    case SchemeKind::kFtp:
      // Starting at host_begin_ leaves out any username and password.
      return std::string(scheme()).append("://").append(href_, host_begin_, port_end_ - host_begin_);
    case SchemeKind::kBlob: {
      // The path is parsed without a base. Only http and https go on to origin(), so a blob inside
      // a blob gives "null" and the recursion stops after one step.
      const auto inner = parse(pathname());
      if (inner && (SchemeKind(inner->scheme_kind_) == SchemeKind::kHttp ||
                    SchemeKind(inner->scheme_kind_) == SchemeKind::kHttps)) {
        return inner->origin();
      }
      return "null";
    }
    default:
      return "null";  // file and non-special schemes: an opaque origin
  }
}

std::optional<Url> parse(std::string_view input, const Url* base) {
  while (!input.empty() && is_c0_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && is_c0_or_space(input.back())) input.remove_suffix(1);
  // At nine bytes out per byte in, 2^28 bytes grow to 2,415,919,104, which still fits a 32-bit
  // offset.
  if (input.size() > kMaxInput) return std::nullopt;
  std::string cleaned;
  if (has_tab_or_newline(input)) {
    cleaned.reserve(input.size());
    for (char c : input) {
      if (!is_tab_or_newline(c)) cleaned.push_back(c);
    }
    // input now views cleaned, which is declared outside the block because the parser keeps the
    // view while it runs.
    input = cleaned;
  }
  return detail::Parser(input, base).run();
}

}  // namespace url
