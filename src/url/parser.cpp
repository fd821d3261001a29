#include "url/parser.h"

#include <array>
#include <charconv>
#include <cstring>

#include "url/host.h"
#include "url/percent_encoding.h"

namespace url::detail {
namespace {

bool is_alpha(int c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_scheme_char(int c) { return is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.'; }
char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// Two code points: an ASCII letter, then ":" or "|" (only ":" when normalized).
bool is_windows_drive_letter(std::string_view s, bool normalized) {
  return s.size() == 2 && is_alpha(s[0]) && (s[1] == ':' || (!normalized && s[1] == '|'));
}

bool is_single_dot(std::string_view s) {
  return s == "." || (s.size() == 3 && s[0] == '%' && s[1] == '2' && (s[2] | 0x20) == 'e');
}

bool is_double_dot(std::string_view s) {
  switch (s.size()) {
    case 2:
      return s == "..";
    case 4:
      return (s[0] == '.' && is_single_dot(s.substr(1))) || (s[3] == '.' && is_single_dot(s.substr(0, 3)));
    case 6:
      return is_single_dot(s.substr(0, 3)) && is_single_dot(s.substr(3));
    default:
      return false;
  }
}

uint32_t offset(size_t n) { return static_cast<uint32_t>(n); }

// Bytes that end an authority, a host or a path segment ("\\" only in special
// URLs), "@", and the bytes of the path percent-encode set.
enum : uint8_t { kDelimiter = 1, kSpecialDelimiter = 2, kAtSign = 4, kPathEncode = 8 };

constexpr std::array<uint8_t, 256> make_byte_table() {
  std::array<uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    if (kEncodeTable[b] & kPathSet) t[b] = kPathEncode;
  }
  for (unsigned char c : {'/', '?', '#'}) t[c] |= kDelimiter | kSpecialDelimiter;
  t['\\'] |= kSpecialDelimiter;
  t['@'] |= kAtSign;
  return t;
}

constexpr std::array<uint8_t, 256> kByte = make_byte_table();

uint8_t byte_class(char c) { return kByte[static_cast<unsigned char>(c)]; }

}  // namespace

Parser::Parser(std::string_view input, const Url* base) : input_(input), base_(base), out_(url_.href_) {}

std::optional<Url> Parser::run() {
  out_.reserve(input_.size() + (base_ != nullptr ? base_->href_.size() : 0) + 8);
  // Scheme start and scheme states.
  if (is_alpha(at(0))) {
    size_t end = 1;
    while (is_scheme_char(at(end))) ++end;
    if (at(end) == ':') {
      out_.resize(end + 1);
      for (size_t i = 0; i < end; ++i) out_[i] = to_lower(input_[i]);
      out_[end] = ':';
      const SchemeKind kind = classify_scheme(std::string_view(out_.data(), end));
      url_.scheme_end_ = offset(end);
      kind_ = kind;
      pos_ = end + 1;
      bool ok;
      if (kind_ == SchemeKind::kFile) {
        ok = file();
      } else if (special()) {
        if (base_ != nullptr && base_->scheme() == url_.scheme()) {
          ok = special_relative_or_authority();
        } else {
          if (at(pos_) == '/' && at(pos_ + 1) == '/') pos_ += 2;  // special authority slashes
          ok = special_authority_ignore_slashes();
        }
      } else if (at(pos_) == '/') {
        ++pos_;  // path or authority
        if (at(pos_) == '/') {
          ++pos_;
          ok = authority();
        } else {
          no_authority();
          url_.path_begin_ = offset(out_.size());
          ok = path();
        }
      } else {
        ok = opaque_path();
      }
      if (!ok) return std::nullopt;
      return std::move(url_);
    }
  }
  if (!no_scheme()) return std::nullopt;
  return std::move(url_);
}

bool Parser::starts_with_windows_drive_letter(size_t pos) const {
  if (pos + 2 > input_.size() || !is_windows_drive_letter(input_.substr(pos, 2), false)) return false;
  const int next = at(pos + 2);
  return next == kEof || next == '/' || next == '\\' || next == '?' || next == '#';
}

void Parser::set_scheme(std::string_view scheme, SchemeKind kind) {
  out_.assign(scheme);
  out_.push_back(':');
  url_.scheme_end_ = offset(scheme.size());
  kind_ = kind;
}

// The result's scheme equals the base's, so the base's offsets carry over.
void Parser::copy_base_authority() {
  const Url& b = *base_;
  out_.append(b.href_, b.scheme_end_ + 1, b.port_end_ - (b.scheme_end_ + 1));
  url_.username_end_ = b.username_end_;
  url_.host_begin_ = b.host_begin_;
  url_.host_end_ = b.host_end_;
  url_.port_end_ = b.port_end_;
  url_.port_ = b.port_;
  url_.has_host_ = b.has_host_;
}

void Parser::copy_base_path() {
  const Url& b = *base_;
  url_.path_begin_ = offset(out_.size());
  out_.append(b.href_, b.path_begin_, b.path_end() - b.path_begin_);
}

void Parser::copy_base_query() {
  const Url& b = *base_;
  if (b.query_begin_ == Url::kNone) return;
  const uint32_t end = b.fragment_begin_ != Url::kNone ? b.fragment_begin_ : offset(b.href_.size());
  url_.query_begin_ = offset(out_.size());
  out_.append(b.href_, b.query_begin_, end - b.query_begin_);
}

// The relative and file states with a base of the same scheme and no slash: the
// base's authority and path, then the input's query, fragment or path.
bool Parser::continue_from_base(int c) {
  copy_base_authority();
  copy_base_path();
  if (c == '?') {
    ++pos_;
    return query();
  }
  if (c == '#') {
    copy_base_query();
    ++pos_;
    return fragment();
  }
  if (c != kEof) {
    if (kind_ == SchemeKind::kFile && starts_with_windows_drive_letter(pos_)) {
      out_.resize(url_.path_begin_);
    } else {
      shorten_path();
    }
    return path();
  }
  copy_base_query();
  return finish();
}

void Parser::no_authority() {
  const uint32_t here = offset(out_.size());
  url_.username_end_ = url_.host_begin_ = url_.host_end_ = url_.port_end_ = here;
  url_.has_host_ = false;
}

void Parser::empty_host() {
  out_.append("//");
  const uint32_t here = offset(out_.size());
  url_.username_end_ = url_.host_begin_ = url_.host_end_ = url_.port_end_ = here;
  url_.has_host_ = true;
}

void Parser::shorten_path() {
  const size_t begin = url_.path_begin_;
  const std::string_view path(out_.data() + begin, out_.size() - begin);
  if (path.empty()) return;
  if (kind_ == SchemeKind::kFile && path.size() == 3 && is_windows_drive_letter(path.substr(1), true)) return;
  out_.resize(begin + path.rfind('/'));
}

bool Parser::no_scheme() {
  if (base_ == nullptr) return false;
  if (base_->opaque_path_) {
    if (at(pos_) != '#') return false;
    url_ = *base_;  // out_ still refers to url_.href_
    if (url_.fragment_begin_ != Url::kNone) out_.resize(url_.fragment_begin_);
    url_.fragment_begin_ = Url::kNone;
    kind_ = SchemeKind(url_.scheme_kind_);
    ++pos_;
    return fragment();
  }
  if (SchemeKind(base_->scheme_kind_) == SchemeKind::kFile) return file();
  return relative();
}

bool Parser::special_relative_or_authority() {
  if (at(pos_) == '/' && at(pos_ + 1) == '/') {
    pos_ += 2;
    return special_authority_ignore_slashes();
  }
  return relative();
}

bool Parser::relative() {
  set_scheme(base_->scheme(), SchemeKind(base_->scheme_kind_));
  const int c = at(pos_);
  if (c == '/' || (special() && c == '\\')) {
    ++pos_;
    return relative_slash();
  }
  return continue_from_base(c);
}

bool Parser::relative_slash() {
  const int c = at(pos_);
  if (special() && (c == '/' || c == '\\')) {
    ++pos_;
    return special_authority_ignore_slashes();
  }
  if (c == '/') {
    ++pos_;
    return authority();
  }
  copy_base_authority();
  url_.path_begin_ = offset(out_.size());
  return path();
}

bool Parser::special_authority_ignore_slashes() {
  while (at(pos_) == '/' || at(pos_) == '\\') ++pos_;
  return authority();
}

bool Parser::authority() {
  const uint8_t end_mask = special() ? kSpecialDelimiter : kDelimiter;
  size_t end = pos_;
  size_t at_sign = std::string_view::npos;  // the last "@"
  for (; end < input_.size(); ++end) {
    const uint8_t k = byte_class(input_[end]);
    if (k & (end_mask | kAtSign)) {
      if (k & end_mask) break;
      at_sign = end;
    }
  }
  out_.append("//");
  url_.has_host_ = true;
  if (at_sign == std::string_view::npos) {
    url_.username_end_ = offset(out_.size());
  } else {
    if (at_sign + 1 == end) return false;
    const std::string_view credentials = input_.substr(pos_, at_sign - pos_);
    const size_t colon = credentials.find(':');
    const size_t mark = out_.size();
    append_percent_encoded(out_, credentials.substr(0, colon), kUserinfoSet);
    url_.username_end_ = offset(out_.size());
    if (colon != std::string_view::npos && colon + 1 < credentials.size()) {
      out_.push_back(':');
      append_percent_encoded(out_, credentials.substr(colon + 1), kUserinfoSet);
    }
    if (out_.size() != mark) out_.push_back('@');
    pos_ = at_sign + 1;
  }
  return host(end);
}

bool Parser::host(size_t end) {
  size_t colon = std::string_view::npos;
  if (at(pos_) == '[') {
    bool in_brackets = false;
    for (size_t i = pos_; i < end; ++i) {
      const char c = input_[i];
      if (c == '[') {
        in_brackets = true;
      } else if (c == ']') {
        in_brackets = false;
      } else if (c == ':' && !in_brackets) {
        colon = i;
        break;
      }
    }
  } else if (const void* found = std::memchr(input_.data() + pos_, ':', end - pos_)) {
    // A "[" later in the text makes the host fail whichever ":" ends it.
    colon = static_cast<size_t>(static_cast<const char*>(found) - input_.data());
  }
  const std::string_view text = input_.substr(pos_, (colon == std::string_view::npos ? end : colon) - pos_);
  if (text.empty() && (colon != std::string_view::npos || special())) return false;
  url_.host_begin_ = offset(out_.size());
  if (!append_host(out_, text, special())) return false;
  url_.host_end_ = offset(out_.size());
  if (colon != std::string_view::npos) {
    uint32_t port = 0;
    size_t i = colon + 1;
    for (; i < end; ++i) {
      const char c = input_[i];
      if (!is_digit(c)) return false;
      port = port * 10 + static_cast<uint32_t>(c - '0');
      if (port > 65535) return false;
    }
    if (i > colon + 1 && static_cast<int>(port) != default_port(kind_)) {
      out_.push_back(':');
      char buf[8];
      const auto r = std::to_chars(buf, buf + sizeof buf, port);
      out_.append(buf, r.ptr);
      url_.port_ = static_cast<int32_t>(port);
    }
  }
  url_.port_end_ = offset(out_.size());
  pos_ = end;
  return path_start();
}

bool Parser::file() {
  set_scheme("file", SchemeKind::kFile);
  const int c = at(pos_);
  if (c == '/' || c == '\\') {
    ++pos_;
    return file_slash();
  }
  if (base_ == nullptr || SchemeKind(base_->scheme_kind_) != SchemeKind::kFile) {
    empty_host();
    url_.path_begin_ = offset(out_.size());
    return path();
  }
  return continue_from_base(c);
}

bool Parser::file_slash() {
  const int c = at(pos_);
  if (c == '/' || c == '\\') {
    ++pos_;
    return file_host();
  }
  if (base_ == nullptr || SchemeKind(base_->scheme_kind_) != SchemeKind::kFile) {
    empty_host();
    url_.path_begin_ = offset(out_.size());
    return path();
  }
  copy_base_authority();
  url_.path_begin_ = offset(out_.size());
  if (!starts_with_windows_drive_letter(pos_)) {
    const std::string_view base_path = base_->pathname();
    if (base_path.size() >= 3 && is_windows_drive_letter(base_path.substr(1, 2), true) &&
        (base_path.size() == 3 || base_path[3] == '/')) {
      out_.append(base_path.substr(0, 3));
    }
  }
  return path();
}

bool Parser::file_host() {
  size_t end = pos_;
  while (end < input_.size() && !(byte_class(input_[end]) & kSpecialDelimiter)) ++end;
  const std::string_view buffer = input_.substr(pos_, end - pos_);
  empty_host();
  if (is_windows_drive_letter(buffer, false)) {
    // The drive letter is read again as the first path segment.
    url_.path_begin_ = offset(out_.size());
    return path();
  }
  if (!buffer.empty()) {
    if (!append_host(out_, buffer, true)) return false;
    if (std::string_view(out_).substr(url_.host_begin_) == "localhost") out_.resize(url_.host_begin_);
    url_.host_end_ = url_.port_end_ = offset(out_.size());
  }
  pos_ = end;
  return path_start();
}

bool Parser::path_start() {
  url_.path_begin_ = offset(out_.size());
  const int c = at(pos_);
  if (special()) {
    if (c == '/' || c == '\\') ++pos_;
    return path();
  }
  if (c == '?') {
    ++pos_;
    return query();
  }
  if (c == '#') {
    ++pos_;
    return fragment();
  }
  if (c != kEof) {
    if (c == '/') ++pos_;
    return path();
  }
  return finish();
}

bool Parser::path() {
  const bool sp = special();
  const bool is_file = kind_ == SchemeKind::kFile;
  const uint8_t delimiter = sp ? kSpecialDelimiter : kDelimiter;
  const uint8_t stop = delimiter | kPathEncode;
  const size_t n = input_.size();
  const char* in = input_.data();
  while (true) {
    const size_t segment_begin = out_.size();
    out_.push_back('/');
    size_t end = pos_;
    while (true) {
      size_t run = end;
      while (run < n && !(byte_class(in[run]) & stop)) ++run;
      out_.append(in + end, run - end);
      end = run;
      if (end == n || (byte_class(in[end]) & delimiter)) break;
      end += append_encoded_character(out_, input_, end);
    }
    const std::string_view segment(out_.data() + segment_begin + 1, out_.size() - segment_begin - 1);
    const int c = at(end);
    const bool slash = c == '/' || (sp && c == '\\');
    if (is_double_dot(segment)) {
      out_.resize(segment_begin);
      shorten_path();
      if (!slash) out_.push_back('/');
    } else if (is_single_dot(segment)) {
      out_.resize(segment_begin);
      if (!slash) out_.push_back('/');
    } else if (is_file && segment_begin == url_.path_begin_ && is_windows_drive_letter(segment, false)) {
      out_[segment_begin + 2] = ':';
    }
    pos_ = end + 1;
    if (!slash) break;
  }
  const int c = at(pos_ - 1);
  if (c == '?') return query();
  if (c == '#') return fragment();
  return finish();
}

bool Parser::opaque_path() {
  no_authority();
  url_.opaque_path_ = true;
  url_.path_begin_ = offset(out_.size());
  size_t end = pos_;
  while (end < input_.size() && input_[end] != '?' && input_[end] != '#') ++end;
  std::string_view path = input_.substr(pos_, end - pos_);
  // A space right before the query or fragment is encoded, so that the path
  // never ends in a space that a later parse would trim.
  const bool space_before_delimiter = end < input_.size() && !path.empty() && path.back() == ' ';
  if (space_before_delimiter) path.remove_suffix(1);
  append_percent_encoded(out_, path, kC0ControlSet);
  if (space_before_delimiter) out_.append("%20");
  pos_ = end + 1;
  const int c = at(end);
  if (c == '?') return query();
  if (c == '#') return fragment();
  return finish();
}

bool Parser::query() {
  url_.query_begin_ = offset(out_.size());
  out_.push_back('?');
  const size_t end = input_.find('#', pos_);
  const std::string_view text = input_.substr(pos_, end == std::string_view::npos ? end : end - pos_);
  append_percent_encoded(out_, text, special() ? kSpecialQuerySet : kQuerySet);
  if (end == std::string_view::npos) return finish();
  pos_ = end + 1;
  return fragment();
}

bool Parser::fragment() {
  url_.fragment_begin_ = offset(out_.size());
  out_.push_back('#');
  if (pos_ < input_.size()) append_percent_encoded(out_, input_.substr(pos_), kFragmentSet);
  return finish();
}

bool Parser::finish() {
  url_.scheme_kind_ = static_cast<uint8_t>(kind_);
  // A path that begins with an empty segment on a URL without a host would
  // read back as a host: "/." keeps it a path.
  if (!url_.has_host_ && !url_.opaque_path_ && out_.size() >= url_.path_begin_ + 2 &&
      out_[url_.path_begin_] == '/' && out_[url_.path_begin_ + 1] == '/') {
    out_.insert(url_.path_begin_, "/.");
    url_.path_begin_ += 2;
    if (url_.query_begin_ != Url::kNone) url_.query_begin_ += 2;
    if (url_.fragment_begin_ != Url::kNone) url_.fragment_begin_ += 2;
  }
  return true;
}

}  // namespace url::detail
