// plugin:path|join {paths}, normalize {path}, resolve {paths}, dirname {path},
// basename {path, ext?}, extname {path}, is_absolute {path},
// resolve_directory {directory, path?}.
#include <algorithm>

#include <glib.h>

#include "shell/base_directories.h"
#include "shell/core_call.h"
#include "shell/core_commands.h"
#include "shell/path_rules.h"

namespace shell {
namespace {

// GLib hands over an allocated string, so it is copied and then released with g_free.
std::string current_directory() {
  gchar* cwd = g_get_current_dir();
  std::string text(cwd);
  g_free(cwd);
  return text;
}

// Answers with a path inside a named base directory. Failures go through fail, and the std::get
// and *inside after it count on fail not returning.
void resolve_directory(Application::Impl& impl, Invocation& call) {
  const auto name = arg(bridge::read_string(call.payload, call.command, "directory"));
  const auto relative = arg(bridge::read_optional_string(call.payload, call.command, "path"));
  auto base = base_directory(name, impl.context.identity.identifier);
  if (auto* error = std::get_if<DirectoryError>(&base)) fail(call, error->text);
  // A missing path becomes "", which path::below turns into the base directory itself.
  const std::string below = relative.value_or("");
  auto inside = path::below(std::get<std::string>(base), below);
  if (!inside) fail(call, "the path `" + below + "` leaves the " + name + " directory");
  answer_json(call, *inside);
}

}  // namespace

void run_path_command(Application::Impl& impl, std::string_view command, Invocation& call) {
  constexpr std::string_view kNames[] = {"join",     "normalize", "resolve",     "dirname",
                                         "basename", "extname",   "is_absolute", "resolve_directory"};
  // Unknown names are refused before the payload is read. The chain below ends in is_absolute
  // without testing for it, so a name added here without its own branch would be answered as
  // is_absolute.
  if (std::find(std::begin(kNames), std::end(kNames), command) == std::end(kNames)) {
    return call.reply.reject(not_supported(call));
  }
  answer_call(call, [&] {
    if (command == "resolve_directory") return resolve_directory(impl, call);
    if (command == "join" || command == "resolve") {
      // These two carry a list under "paths" and must return before the required "path" is read
      // below. For {"a", "/b"} join gives "a/b" and resolve gives "/b"; the working directory is
      // fetched for resolve only.
      const auto parts = arg(bridge::read_string_list(call.payload, call.command, "paths"));
      return answer_json(call, command == "join" ? path::join(parts) : path::resolve(parts, current_directory()));
    }
    const auto text = arg(bridge::read_string(call.payload, call.command, "path"));
    if (command == "normalize") return answer_json(call, path::normalize(text));
    if (command == "dirname") return answer_json(call, path::dirname(text));
    if (command == "extname") return answer_json(call, path::extname(text));
    if (command == "basename") {
      const auto ext = arg(bridge::read_optional_string(call.payload, call.command, "ext"));
      return answer_json(call, path::basename(text, ext));
    }
    answer_json(call, path::is_absolute(text));
  });
}

}  // namespace shell
