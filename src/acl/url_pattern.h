// URL patterns as the URL Pattern Standard reads them from one constructor
// string with no base address, in the subset that the permission layer needs:
// fixed text and "*" wildcards in every component.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "acl/url_pattern_component.h"
#include "url/url.h"

namespace acl {

enum class UrlComponent { kProtocol, kUsername, kPassword, kHostname, kPort, kPathname, kSearch, kHash };

// How a path, query or fragment that the text leaves missing or empty is read.
enum class EmptyTail {
  kAsWritten,  // the Standard: a missing one matches anything, an empty one only ""
  kMatchAny,   // a missing, empty or "/" path, and a missing or empty query or fragment, match anything
};

class UrlPattern {
 public:
  // Compiles a constructor string such as "https://*.example". A component the
  // text does not give matches anything, except the port: a text with a host
  // and no port matches the scheme's default port only. Fixed text is compared
  // in the form address parsing gives it (hosts lower-cased, IDNA applied, path,
  // query and fragment percent-encoded). Throws UrlPatternError.
  static UrlPattern compile(std::string_view constructor_string, EmptyTail tail = EmptyTail::kAsWritten);

  // True when every component of the address matches.
  bool matches(const url::Url& address) const;

  // The normalised pattern text of one component ("*" for one that matches anything).
  const std::string& component_pattern(UrlComponent component) const;

 private:
  using Components = std::array<pattern::Component, 8>;  // in UrlComponent order

  explicit UrlPattern(Components components)
      : components_(std::make_shared<const Components>(std::move(components))) {}

  // Immutable once compiled: copies (one per command the pattern grants) share it.
  std::shared_ptr<const Components> components_;
};

}  // namespace acl
