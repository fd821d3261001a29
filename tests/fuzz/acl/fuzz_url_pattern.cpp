// A URL pattern text compiles or fails with UrlPatternError, and nothing else
// leaves the compiler. The input is a pattern, optionally followed by a
// newline and an address to match it against. A compiled pattern is matched
// against that address and a few fixed ones; reading missing and empty tails
// as "anything" may only widen what the pattern matches.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>

#include "acl/url_pattern.h"
#include "acl/url_pattern_error.h"
#include "url/url.h"

namespace {

std::optional<acl::UrlPattern> compile(std::string_view text, acl::EmptyTail tail) {
  try {
    return acl::UrlPattern::compile(text, tail);
  } catch (const acl::UrlPatternError&) {
    return std::nullopt;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "compile threw %s\n", e.what());
    std::abort();
  }
}

const url::Url& fixed(std::string_view text) {
  // Kept for the life of the process; parse() of these fixed texts never fails.
  return *new url::Url(*url::parse(text));
}

void check(const acl::UrlPattern& as_written, const acl::UrlPattern& match_any, const url::Url& address) {
  if (as_written.matches(address) && !match_any.matches(address)) {
    std::fprintf(stderr, "matching any tail narrowed the pattern for <%s>\n", address.href().c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const url::Url* const addresses[] = {
      &fixed("https://panel.example/app/alerts?x=1#top"),
      &fixed("https://user:pw@a.example:8443/"),
      &fixed("http://[::1]/a/b"),
      &fixed("sc:opaque path?q"),
      &fixed("file:///tmp/x"),
  };
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string_view text = input.substr(0, newline);
  const std::optional<acl::UrlPattern> as_written = compile(text, acl::EmptyTail::kAsWritten);
  const std::optional<acl::UrlPattern> match_any = compile(text, acl::EmptyTail::kMatchAny);
  if (as_written && !match_any) {
    std::fprintf(stderr, "compiles as written but not with any tail\n");
    std::abort();
  }
  if (!as_written) return 0;
  for (const url::Url* address : addresses) check(*as_written, *match_any, *address);
  if (newline != std::string_view::npos) {
    if (const std::optional<url::Url> address = url::parse(input.substr(newline + 1))) {
      check(*as_written, *match_any, *address);
    }
  }
  return 0;
}
