/*
 * Turns a native path into text that is valid UTF-8.
 */
#include "commands/update_path_text.h"

#include "text/utf8.h"

namespace commands {

std::string path_text(const std::filesystem::path& path) { return text::lossy_utf8(path.native()); }

}  // namespace commands
