// The built-in command families of the shell's platform layer, as the
// permission manifests name their commands (without the family).
#pragma once

#include <span>
#include <string_view>

namespace acl {

struct CoreFamily {
  std::string_view name;                               // "window"; manifest key "core:window"
  std::span<const std::string_view> default_commands;  // granted by the family's default set
  std::span<const std::string_view> other_commands;    // in the manifest, granted by nothing
};

// Every family, in the order in which the manifest `core` lists their default
// sets: path, event, window, webview, app, image, resources, menu, tray.
std::span<const CoreFamily> core_families();

}  // namespace acl
