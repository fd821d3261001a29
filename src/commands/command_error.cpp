#include "commands/command_error.h"

#include <system_error>

namespace commands {

std::string os_error_text(int errnum) {
  return std::system_category().message(errnum) + " (os error " + std::to_string(errnum) + ")";
}

CommandError system_error(int errnum) { return {os_error_text(errnum)}; }

}  // namespace commands
