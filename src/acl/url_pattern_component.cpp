#include "acl/url_pattern_component.h"

#include "acl/url_pattern_error.h"
#include "acl/url_pattern_tokenizer.h"

namespace acl::pattern {
namespace {

// A part of the parsed pattern. In the compiled subset a part is fixed text or
// a full wildcard; a wildcard's prefix is the path's "/" written right before it.
struct Part {
  enum class Type { kFixedText, kFullWildcard } type;
  std::string text;  // the value of fixed text, the prefix of a wildcard
};

UrlPatternError unsupported(const char* what) {
  return UrlPatternError(UrlPatternError::Kind::kUnsupported, std::string(what) + " are not supported in URL patterns");
}

class PartParser {
 public:
  PartParser(std::string_view pattern, EncodingCallback encode, std::string_view prefix_code_point)
      : pattern_(pattern), text_(pattern), tokens_(tokenize(text_, TokenizePolicy::kStrict)), encode_(encode),
        prefix_code_point_(prefix_code_point) {}

  std::vector<Part> run() {
    while (index_ < tokens_.size()) {
      const Token* char_token = try_consume(TokenType::kChar);
      if (try_consume(TokenType::kName)) throw unsupported("named groups");
      if (try_consume(TokenType::kRegexp)) throw unsupported("regular expression groups");
      if (try_consume(TokenType::kAsterisk)) {
        std::string prefix = char_token ? char_token->value : "";
        if (!prefix.empty() && prefix != prefix_code_point_) {
          pending_fixed_ += prefix;
          prefix.clear();
        }
        add_pending_fixed();
        if (try_consume(TokenType::kOtherModifier) || try_consume(TokenType::kAsterisk)) throw unsupported("modifiers");
        parts_.push_back({Part::Type::kFullWildcard, encode_(prefix)});
        continue;
      }
      const Token* fixed_token = char_token ? char_token : try_consume(TokenType::kEscapedChar);
      if (fixed_token) {
        pending_fixed_ += fixed_token->value;
        continue;
      }
      if (try_consume(TokenType::kOpen)) throw unsupported("groups in braces");
      add_pending_fixed();
      if (!try_consume(TokenType::kEnd)) {
        throw UrlPatternError(UrlPatternError::Kind::kSyntax,
                              "unexpected \"" + tokens_[index_].value + "\" in URL pattern \"" + std::string(pattern_) + "\"");
      }
    }
    return std::move(parts_);
  }

 private:
  const Token* try_consume(TokenType type) {
    if (tokens_[index_].type != type) return nullptr;
    return &tokens_[index_++];
  }

  void add_pending_fixed() {
    if (pending_fixed_.empty()) return;
    parts_.push_back({Part::Type::kFixedText, encode_(pending_fixed_)});
    pending_fixed_.clear();
  }

  std::string_view pattern_;
  CodePointText text_;
  std::vector<Token> tokens_;
  EncodingCallback encode_;
  std::string_view prefix_code_point_;
  std::vector<Part> parts_;
  std::string pending_fixed_;
  size_t index_ = 0;
};

// Escapes the characters that are syntax in pattern text.
std::string escape_pattern_string(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("+*?:{}()\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string generate_pattern_string(const std::vector<Part>& parts, std::string_view prefix_code_point) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    const Part* previous = i > 0 ? &parts[i - 1] : nullptr;
    if (part.type == Part::Type::kFixedText) {
      out += escape_pattern_string(part.text);
      continue;
    }
    // A wildcard right after fixed text that ends in the prefix code point
    // would read back as that prefix, so it is set off in braces.
    const bool needs_grouping = part.text.empty() && previous && previous->type == Part::Type::kFixedText &&
                                !prefix_code_point.empty() && previous->text.ends_with(prefix_code_point);
    if (needs_grouping) out += '{';
    out += escape_pattern_string(part.text);
    const bool plain = !previous || previous->type == Part::Type::kFixedText || needs_grouping || !part.text.empty();
    out += plain ? "*" : "(.*)";
    if (needs_grouping) out += '}';
  }
  return out;
}

}  // namespace

Component Component::compile(std::string_view pattern, EncodingCallback encode, std::string_view prefix_code_point) {
  const std::vector<Part> parts = PartParser(pattern, encode, prefix_code_point).run();
  Component component;
  component.pattern_string_ = generate_pattern_string(parts, prefix_code_point);
  component.literals_.emplace_back();
  for (const Part& part : parts) {
    component.literals_.back() += part.text;  // a wildcard's prefix is fixed text before it
    if (part.type == Part::Type::kFullWildcard) component.literals_.emplace_back();
  }
  return component;
}

bool Component::matches(std::string_view value) const {
  // Parsed address components hold no line terminators, so "*" behaves as the
  // Standard's ".*" on every value that reaches this point.
  const std::string& first = literals_.front();
  if (literals_.size() == 1) return value == first;
  const std::string& last = literals_.back();
  if (value.size() < first.size() + last.size() || !value.starts_with(first) || !value.ends_with(last)) return false;
  std::string_view middle = value.substr(first.size(), value.size() - first.size() - last.size());
  for (size_t i = 1; i + 1 < literals_.size(); ++i) {
    const size_t at = middle.find(literals_[i]);
    if (at == std::string_view::npos) return false;
    middle.remove_prefix(at + literals_[i].size());
  }
  return true;
}

}  // namespace acl::pattern
