// A file path as the page receives it: its bytes as UTF-8 text.
#pragma once

#include <filesystem>
#include <string>

namespace commands {

// The path's bytes with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace commands
