// Every address that parses must serialise to ASCII and parse back to the same
// serialisation, alone and against bases of each kind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "url/url.h"

namespace {

const url::Url& base(std::string_view text) {
  // Kept for the life of the process; parse() of these fixed texts never fails.
  auto* u = new url::Url(*url::parse(text));
  return *u;
}

void fail(const char* what, const std::string& href) {
  std::fprintf(stderr, "%s: <%s>\n", what, href.c_str());
  std::abort();
}

void check(const std::optional<url::Url>& u) {
  if (!u) return;
  const std::string& href = u->href();
  for (char c : href) {
    if (static_cast<unsigned char>(c) >= 0x80) fail("non-ASCII serialisation", href);
  }
  const auto again = url::parse(href);
  if (!again) fail("serialisation does not parse", href);
  if (again->href() != href) fail("serialisation changes on a second parse", href);
  // The components, put back together, give the serialisation.
  std::string rebuilt = u->protocol();
  if (u->has_host()) {
    rebuilt += "//";
    if (!u->username().empty() || !u->password().empty()) {
      rebuilt.append(u->username());
      if (!u->password().empty()) rebuilt.append(":").append(u->password());
      rebuilt += "@";
    }
    rebuilt += u->host();
  } else if (!u->has_opaque_path() && u->pathname().substr(0, 2) == "//") {
    rebuilt += "/.";
  }
  rebuilt.append(u->pathname());
  if (u->query()) rebuilt.append("?").append(*u->query());
  if (u->fragment()) rebuilt.append("#").append(*u->fragment());
  if (rebuilt != href) fail("components do not add up to the serialisation", href);
  if (u->port() != (u->port_number() ? std::to_string(*u->port_number()) : "")) fail("port forms differ", href);
  if (u->origin() != again->origin()) fail("origin changes on a second parse", href);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const url::Url* const bases[] = {
      &base("https://user:pw@example.com:8443/a/b/c?q=1#f"),
      &base("file:///C:/dir/file"),
      &base("sc://host/a/b"),
      &base("sc:opaque?q"),
  };
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check(url::parse(input));
  for (const url::Url* b : bases) check(url::parse(input, b));
  return 0;
}
