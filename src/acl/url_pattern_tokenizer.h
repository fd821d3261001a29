// Splits pattern text into the tokens of the URL Pattern syntax.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace acl::pattern {

// UTF-8 text seen as code points, keeping where each one starts in the bytes.
class CodePointText {
 public:
  explicit CodePointText(std::string_view utf8);  // throws UrlPatternError (kSyntax) on bad UTF-8

  size_t size() const { return code_points_.size(); }
  char32_t operator[](size_t i) const { return code_points_[i]; }
  // The text of code points [from, to).
  std::string substring(size_t from, size_t to) const;

 private:
  std::string_view text_;
  std::vector<char32_t> code_points_;
  std::vector<size_t> offsets_;  // offsets_[i]: byte where code point i starts; one extra for the end
};

enum class TokenType {
  kOpen,           // "{"
  kClose,          // "}"
  kRegexp,         // "(...)", value without the parentheses
  kName,           // ":name", value without the colon
  kChar,           // any other code point
  kEscapedChar,    // "\x", value "x"
  kOtherModifier,  // "?" or "+"
  kAsterisk,       // "*"
  kEnd,
  kInvalidChar,    // only in lenient mode, where a strict tokenizer would fail
};

struct Token {
  TokenType type;
  size_t index;  // code point position of the token in the text
  std::string value;
};

enum class TokenizePolicy { kStrict, kLenient };

// The token list, always ending with one kEnd token. In strict mode a
// malformed name, regexp or trailing "\" throws UrlPatternError (kSyntax).
std::vector<Token> tokenize(const CodePointText& input, TokenizePolicy policy);

// ECMAScript IdentifierStart (first) or IdentifierPart.
bool is_valid_name_code_point(char32_t c, bool first);

}  // namespace acl::pattern
