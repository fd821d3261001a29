// One compiled component of a URL pattern: fixed text and "*" wildcards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace acl::pattern {

// Validates and canonicalises a run of fixed text (see url_pattern_canonicalize.h).
using EncodingCallback = std::string (*)(std::string_view);

class Component {
 public:
  // Compiles the pattern text of one component. prefix_code_point is "/" for
  // paths (a "/" right before "*" belongs to the wildcard) and empty otherwise.
  // Named groups, regexps, "{...}" groups and modifiers throw UrlPatternError
  // (kUnsupported); malformed text throws kSyntax; refused fixed text kComponent.
  static Component compile(std::string_view pattern, EncodingCallback encode, std::string_view prefix_code_point = {});

  // Whole-text match, case-sensitive; "*" matches any run of characters.
  bool matches(std::string_view value) const;

  // The normalised pattern text, as the URL Pattern Standard writes it back.
  const std::string& pattern_string() const { return pattern_string_; }

 private:
  Component() = default;

  std::string pattern_string_;
  std::vector<std::string> literals_;  // fixed text around the wildcards: one more than there are wildcards
};

}  // namespace acl::pattern
