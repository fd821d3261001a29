/*
 * Joins prefix, outcome and newline in one string, so that write_line receives the complete line
 * in a single call.
 */
#include "signin/signin_log.h"

#include <unistd.h>

#include <string>

#include "signin/write_line.h"

namespace signin {

void log_signin(std::string_view outcome) {
  std::string line = "[tirsa-signin] ";
  line.append(outcome).push_back('\n');
  write_line(STDERR_FILENO, line);
}

}  // namespace signin
