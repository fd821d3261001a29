// Who is calling a command: one of the application's own pages, or a page at
// a remote address.
#pragma once

#include <optional>
#include <utility>

#include "url/url.h"

namespace acl {

class CallerOrigin {
 public:
  static CallerOrigin local() { return CallerOrigin(std::nullopt); }
  static CallerOrigin remote(url::Url address) { return CallerOrigin(std::move(address)); }

  bool is_local() const { return !address_; }
  // The calling page's address; null for a local caller.
  const url::Url* remote_address() const { return address_ ? &*address_ : nullptr; }

 private:
  explicit CallerOrigin(std::optional<url::Url> address) : address_(std::move(address)) {}

  std::optional<url::Url> address_;
};

}  // namespace acl
