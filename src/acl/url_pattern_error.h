// The one error a URL pattern text can fail to compile with.
#pragma once

#include <stdexcept>
#include <string>

namespace acl {

class UrlPatternError : public std::runtime_error {
 public:
  enum class Kind {
    kSyntax,       // not a well-formed pattern (stray modifier, lone "\", bad UTF-8, ...)
    kUnsupported,  // valid pattern syntax this build does not compile: ":name", "(regexp)", "{...}", modifiers
    kRelative,     // no scheme: a relative pattern needs a base address, and none is taken
    kComponent,    // fixed text that the address parser refuses for its component
  };

  UrlPatternError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace acl
