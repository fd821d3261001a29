// The failure of a command: one text, with which the page's call is rejected.
#pragma once

#include <string>
#include <string_view>

namespace commands {

struct CommandError {
  std::string text;
};

// The system's description of `errnum` and its number: "{} (os error {})".
std::string os_error_text(int errnum);

// The error of a failed file or process operation: os_error_text(errnum).
CommandError system_error(int errnum);

}  // namespace commands
