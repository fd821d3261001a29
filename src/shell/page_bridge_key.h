// The per-process secret that the page API script sends with every call.
#pragma once

#include <string>
#include <variant>

namespace shell {

struct KeyError {
  std::string text;  // the layer's diagnostic, e.g. "cannot read the system's random source: ..."
};

// 32 bytes from getrandom(2) (falling back to /dev/urandom), as 64 lower-case hex
// digits. Failure is reported, never aborted on: the program prints the text and
// ends with status 101.
std::variant<std::string, KeyError> make_page_bridge_key();

}  // namespace shell
