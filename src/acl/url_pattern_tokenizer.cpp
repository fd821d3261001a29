/*
 * Turns pattern text into tokens in two stages: the UTF-8 is decoded into indexable code points,
 * then one left-to-right scan cuts those into tokens. The scan keeps two positions, index_ where
 * the current token starts and next_index_ just past the last code point read. Adding a token is
 * what moves index_ on, so every branch of the main loop must add one or throw, or the loop would
 * never end.
 */
#include "acl/url_pattern_tokenizer.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "acl/url_pattern_error.h"

namespace acl::pattern {

// Keeps a view of the bytes, not a copy, so the caller's text must outlive this object.
CodePointText::CodePointText(std::string_view utf8) : text_(utf8) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(utf8.size());
  int32_t i = 0;
  while (i < length) {
    offsets_.push_back(static_cast<size_t>(i));
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) throw UrlPatternError(UrlPatternError::Kind::kSyntax, "pattern text is not valid UTF-8");
    code_points_.push_back(static_cast<char32_t>(c));
  }
  // The extra offset lets a range end at size(): "é*" gives offsets 0, 2, 3, so substring(1, 2) is
  // the last byte.
  offsets_.push_back(utf8.size());
}

// Needs from <= to <= size(); neither is checked.
std::string CodePointText::substring(size_t from, size_t to) const {
  return std::string(text_.substr(offsets_[from], offsets_[to] - offsets_[from]));
}

bool is_valid_name_code_point(char32_t c, bool first) {
  if (c == U'$' || c == U'_') return true;
  // ASCII without ICU (the built-in patterns are compiled at start).
  if (c < 0x80) {
    const bool letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    // A digit may continue a name but not begin one.
    return letter || (!first && c >= U'0' && c <= U'9');
  }
  if (first) return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ID_START);
  if (c == 0x200C || c == 0x200D) return true;  // ZWNJ, ZWJ
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ID_CONTINUE);
}

namespace {

class Tokenizer {
 public:
  Tokenizer(const CodePointText& input, TokenizePolicy policy) : input_(input), policy_(policy) {}

  std::vector<Token> run() {
    const size_t size = input_.size();
    while (index_ < size) {
      seek_and_get_next(index_);
      if (code_point_ == U'*') {
        add_token(TokenType::kAsterisk);
      } else if (code_point_ == U'+' || code_point_ == U'?') {
        add_token(TokenType::kOtherModifier);
      } else if (code_point_ == U'\\') {
        if (index_ == size - 1) {
          // Leniently this adds the lone "\" as an invalid token, which ends the scan.
          tokenizing_error(next_index_, index_);
          continue;
        }
        const size_t escaped_index = next_index_;
        get_next();
        // The token's index stays on the "\" while its value starts one later: "\*" at 4 gives
        // index 4, value "*".
        add_token(TokenType::kEscapedChar, next_index_, escaped_index);
      } else if (code_point_ == U'{') {
        add_token(TokenType::kOpen);
      } else if (code_point_ == U'}') {
        add_token(TokenType::kClose);
      } else if (code_point_ == U':') {
        read_name();
      } else if (code_point_ == U'(') {
        read_regexp();
      } else {
        add_token(TokenType::kChar);
      }
    }
    add_token(TokenType::kEnd, index_, index_);
    return std::move(tokens_);
  }

 private:
  void get_next() { code_point_ = input_[next_index_++]; }

  void seek_and_get_next(size_t index) {
    next_index_ = index;
    get_next();
  }

  void add_token(TokenType type, size_t next_position, size_t value_position, size_t value_length) {
    // Records index_ before it moves, so a token's index is its first code point, even a ":" or
    // "(" left out of the value.
    tokens_.push_back({type, index_, input_.substring(value_position, value_position + value_length)});
    index_ = next_position;
  }
  void add_token(TokenType type, size_t next_position, size_t value_position) {
    add_token(type, next_position, value_position, next_position - value_position);
  }
  void add_token(TokenType type) { add_token(type, next_index_, index_); }

  void tokenizing_error(size_t next_position, size_t value_position) {
    if (policy_ == TokenizePolicy::kStrict) {
      throw UrlPatternError(UrlPatternError::Kind::kSyntax, "malformed pattern near code point " + std::to_string(index_));
    }
    // Scanning resumes at next_position, so text after the bad opener is read again as ordinary
    // tokens.
    add_token(TokenType::kInvalidChar, next_position, value_position);
  }

  void read_name() {
    const size_t name_start = next_index_;
    size_t name_position = name_start;
    while (name_position < input_.size()) {
      seek_and_get_next(name_position);
      // The code point that ends the name has been read, but name_position stays before it, so it
      // starts the next token.
      if (!is_valid_name_code_point(code_point_, name_position == name_start)) break;
      name_position = next_index_;
    }
    // No name followed the colon: in ":8080" the ":" alone becomes the invalid token, and the
    // digits follow as plain characters.
    if (name_position <= name_start) {
      tokenizing_error(name_start, index_);
      return;
    }
    add_token(TokenType::kName, name_position, name_start);
  }

  void read_regexp() {
    const size_t size = input_.size();
    size_t depth = 1;
    size_t regexp_position = next_index_;
    const size_t regexp_start = regexp_position;
    while (regexp_position < size) {
      seek_and_get_next(regexp_position);
      // Refuses non-ASCII text and a group that opens with "(?".
      if (code_point_ >= 0x80 || (regexp_position == regexp_start && code_point_ == U'?')) {
        return tokenizing_error(regexp_start, index_);
      }
      if (code_point_ == U'\\') {
        if (regexp_position == size - 1) return tokenizing_error(regexp_start, index_);
        get_next();
        if (code_point_ >= 0x80) return tokenizing_error(regexp_start, index_);
        // Steps over both halves of the escape, so "\)" does not close the group.
        regexp_position = next_index_;
        continue;
      }
      if (code_point_ == U')') {
        if (--depth == 0) {
          regexp_position = next_index_;
          break;
        }
      } else if (code_point_ == U'(') {
        ++depth;
        if (regexp_position == size - 1) return tokenizing_error(regexp_start, index_);
        const size_t temporary_position = next_index_;
        get_next();
        // A nested group must begin with "(?", so "(a(b))" is refused and "(a(?:b))" is accepted.
        if (code_point_ != U'?') return tokenizing_error(regexp_start, index_);
        // Only a look ahead: the "?" is read again by the next round.
        next_index_ = temporary_position;
      }
      regexp_position = next_index_;
    }
    if (depth != 0) return tokenizing_error(regexp_start, index_);
    // Drops the closing parenthesis: "(\d+)" at 0 has start 1 and end 5, so length 3.
    const size_t regexp_length = regexp_position - regexp_start - 1;
    if (regexp_length == 0) return tokenizing_error(regexp_start, index_);
    add_token(TokenType::kRegexp, regexp_position, regexp_start, regexp_length);
  }

  const CodePointText& input_;
  TokenizePolicy policy_;
  std::vector<Token> tokens_;
  size_t index_ = 0;
  size_t next_index_ = 0;
  char32_t code_point_ = 0;
};

}  // namespace

std::vector<Token> tokenize(const CodePointText& input, TokenizePolicy policy) {
  return Tokenizer(input, policy).run();
}

}  // namespace acl::pattern
