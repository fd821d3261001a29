// A file path as the page receives it: its bytes as UTF-8 text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace commands {

// `bytes` with every sequence that is not valid UTF-8 replaced by U+FFFD (one
// replacement per maximal ill-formed part, as UTF-8 decoders in browsers do).
std::string lossy_utf8(std::string_view bytes);

// lossy_utf8 of the path's bytes.
std::string path_text(const std::filesystem::path& path);

}  // namespace commands
