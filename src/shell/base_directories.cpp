/*
 * Turns a fixed directory name into an absolute path or an error value. A table pairs each name
 * with a function that finds the location and with an optional part below it. The lookup walks the
 * table, runs only the matching row's function, puts the identifier in where the row asks for it,
 * checks the location's text and joins the two parts.
 */
#include "shell/base_directories.h"

#include <array>
#include <functional>
#include <optional>

#include <glib.h>

#include "shell/path_rules.h"

namespace shell {
namespace {

using Location = std::optional<std::string>;

// A relative path counts as no location, just like null: XDG_BIN_HOME set to "bin" is ignored.
Location text(const char* dir) {
  if (!dir || !path::is_absolute(dir)) return std::nullopt;
  return std::string(dir);
}

// GLib returns null for a directory the user has not configured, which becomes "no location" here.
Location special(GUserDirectory which) { return text(g_get_user_special_dir(which)); }

// GLib falls back to the cache directory when the session sets no runtime
// directory; such a fallback is not a runtime directory.
Location runtime() { return text(g_getenv("XDG_RUNTIME_DIR")); }

Location executable() {
  if (Location bin = text(g_getenv("XDG_BIN_HOME"))) return bin;
  return std::string(g_get_home_dir()) + "/.local/bin";
}

struct Named {
  std::string_view name;
  std::function<Location()> locate;
  std::string_view below;  // a name under the location; "{id}" is the identifier
};

// Built on the first call and kept, but the functions run at each lookup. When adding a row, raise
// the 22 in both types: with a count above the number of rows, the leftover entries would have an
// empty name and no function, and looking up "" would throw.
const std::array<Named, 22>& table() {
  static const std::array<Named, 22> names = {{
      {"home", [] { return text(g_get_home_dir()); }, ""},
      {"config", [] { return text(g_get_user_config_dir()); }, ""},
      {"data", [] { return text(g_get_user_data_dir()); }, ""},
      {"localData", [] { return text(g_get_user_data_dir()); }, ""},
      {"cache", [] { return text(g_get_user_cache_dir()); }, ""},
      {"runtime", runtime, ""},
      {"temp", [] { return text(g_get_tmp_dir()); }, ""},
      {"desktop", [] { return special(G_USER_DIRECTORY_DESKTOP); }, ""},
      {"documents", [] { return special(G_USER_DIRECTORY_DOCUMENTS); }, ""},
      {"downloads", [] { return special(G_USER_DIRECTORY_DOWNLOAD); }, ""},
      {"pictures", [] { return special(G_USER_DIRECTORY_PICTURES); }, ""},
      {"music", [] { return special(G_USER_DIRECTORY_MUSIC); }, ""},
      {"videos", [] { return special(G_USER_DIRECTORY_VIDEOS); }, ""},
      {"public", [] { return special(G_USER_DIRECTORY_PUBLIC_SHARE); }, ""},
      {"templates", [] { return special(G_USER_DIRECTORY_TEMPLATES); }, ""},
      {"fonts", [] { return text(g_get_user_data_dir()); }, "fonts"},
      {"executable", executable, ""},
      {"appConfig", [] { return text(g_get_user_config_dir()); }, "{id}"},
      {"appData", [] { return text(g_get_user_data_dir()); }, "{id}"},
      {"appLocalData", [] { return text(g_get_user_data_dir()); }, "{id}"},
      {"appCache", [] { return text(g_get_user_cache_dir()); }, "{id}"},
      {"appLog", [] { return text(g_get_user_data_dir()); }, "{id}/logs"},
  }};
  return names;
}

}  // namespace

std::variant<std::string, DirectoryError> base_directory(std::string_view name, std::string_view identifier) {
  for (const Named& entry : table()) {
    if (entry.name != name) continue;
    Location location = entry.locate();
    if (!location) return DirectoryError{"the " + std::string(name) + " directory has no location on this system"};
    std::string below(entry.below);
    // For "appLog" and the identifier "com.example.app", "{id}/logs" becomes
    // "com.example.app/logs". Rows without "{id}" never look at the identifier, so an empty one
    // does not matter there.
    if (const auto at = below.find("{id}"); at != std::string::npos) {
      // The identifier is one name: it can never reach outside the location.
      if (identifier.empty() || identifier.find('/') != std::string_view::npos || identifier == "." ||
          identifier == "..") {
        return DirectoryError{"the application's identifier is not a directory name"};
      }
      below.replace(at, 4, identifier);
    }
    // File names on Linux are plain bytes in any encoding, so a location can exist and still not
    // be valid text.
    if (!g_utf8_validate(location->data(), static_cast<gssize>(location->size()), nullptr)) {
      return DirectoryError{"the " + std::string(name) + " directory is not UTF-8 text"};
    }
    return *path::below(*location, below);
  }
  return DirectoryError{"unknown directory `" + std::string(name) + "`"};
}

}  // namespace shell
