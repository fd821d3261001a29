// Writes one whole line to a file descriptor.
#pragma once

#include <string_view>

namespace signin {

// Writes `line` to `fd` in one write(2) call, so that lines of several threads or
// processes on one stream never interleave; resumes only after an interrupted or
// partial write. Errors are ignored: there is nowhere to report them.
void write_line(int fd, std::string_view line);

}  // namespace signin
