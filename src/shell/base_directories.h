// The user's named base directories (XDG locations through GLib) and the
// application's own directories under its identifier.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace shell {

struct DirectoryError {
  std::string text;  // "the <name> directory has no location on this system", ...
};

// name: "home", "config", "data", "localData", "cache", "runtime", "temp",
// "desktop", "documents", "downloads", "pictures", "music", "videos", "public",
// "templates", "fonts", "executable", "appConfig", "appData", "appLocalData",
// "appCache", "appLog". The answer is an absolute path without a trailing slash.
std::variant<std::string, DirectoryError> base_directory(std::string_view name, std::string_view identifier);

}  // namespace shell
