// Domain to ASCII for non-ASCII domains: UTS #46 through ICU.
#pragma once

#include <string>
#include <string_view>

namespace url::detail {

// Appends the ASCII form of domain (UTF-8, not all ASCII) to out. False when
// the domain is refused; out is then unchanged.
bool append_idna_to_ascii(std::string& out, std::string_view domain);

}  // namespace url::detail
