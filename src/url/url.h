// A parsed address, following the WHATWG URL Standard's basic URL parser
// (no state override). The serialisation is stored once; every component is a
// view into it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace url {

namespace detail {
class Parser;
}

class Url {
 public:
  const std::string& href() const { return href_; }  // serialisation
  std::string_view scheme() const;                    // "https" (no colon), lower-case
  std::string protocol() const;                       // "https:"
  std::string_view username() const;
  std::string_view password() const;
  bool has_host() const { return has_host_; }  // file:/// has an empty host -> true
  std::string_view hostname() const;           // serialised host ("" when null); IPv6 in brackets
  std::string host() const;                    // hostname plus ":" port when a port is set
  std::string port() const;                    // "" when none (default ports are dropped)
  std::optional<uint16_t> port_number() const;
  std::string_view pathname() const;  // serialised path (opaque path as is)
  std::string search() const;         // "" or "?..."
  std::string hash() const;           // "" or "#..."
  std::optional<std::string_view> query() const;     // without "?", nullopt when null
  std::optional<std::string_view> fragment() const;  // without "#", nullopt when null
  bool is_special() const;
  bool has_opaque_path() const { return opaque_path_; }
  std::string origin() const;  // ASCII serialisation of the origin; "null" when opaque

 private:
  friend class detail::Parser;
  static constexpr uint32_t kNone = UINT32_MAX;

  Url() = default;
  uint32_t path_end() const;

  // href_ = scheme ":" ["//" [username [":" password] "@"] host [":" port]] ["/."] path
  //         ["?" query] ["#" fragment]
  std::string href_;
  uint32_t scheme_end_ = 0;         // the ":" after the scheme
  uint32_t username_end_ = 0;       // username is [scheme_end_ + 3, username_end_)
  uint32_t host_begin_ = 0;         // hostname is [host_begin_, host_end_)
  uint32_t host_end_ = 0;
  uint32_t port_end_ = 0;           // == host_end_ without a port
  uint32_t path_begin_ = 0;         // port_end_ + 2 when a "/." keeps "//" off a null host
  uint32_t query_begin_ = kNone;    // the "?"
  uint32_t fragment_begin_ = kNone; // the "#"
  int32_t port_ = -1;
  uint8_t scheme_kind_ = 0;
  bool has_host_ = false;
  bool opaque_path_ = false;
};

// Parses input (UTF-8) against an optional base. Invalid UTF-8 is read as U+FFFD
// per maximal ill-formed subsequence, as a decoder would. nullopt on failure.
std::optional<Url> parse(std::string_view input, const Url* base = nullptr);

}  // namespace url
