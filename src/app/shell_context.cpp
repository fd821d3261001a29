/*
 * Fits the built-in configuration to the shell's interfaces, wrapping assets and the permission
 * authority in callbacks that the shell calls later. Each callback captures its own copy of the
 * handle it needs rather than a reference to the configuration.
 */
#include "app/shell_context.h"

#include "commands/dispatcher.h"

namespace app {

namespace {

std::string mime_type_of(std::string_view path) {
  // Matches the ending by exact case; "index.html" is text/html, while other endings get the
  // generic binary type.
  if (path.ends_with(".html")) return "text/html";
  return "application/octet-stream";
}

}  // namespace

shell::ShellContext make_shell_context(const config::BuiltInContext& built, shell::SetupStep setup) {
  shell::ShellContext context;
  context.identity = {built.config.product_name, built.config.version, built.config.identifier};
  context.default_icon = shell::Icon{built.default_window_icon.rgba.data(),
                                     built.default_window_icon.width,
                                     built.default_window_icon.height};
  context.assets = [assets = built.assets](std::string_view path) -> std::optional<shell::Asset> {
    auto bytes = assets.load(path);
    // A path the assets do not hold gives nothing rather than an empty asset.
    if (!bytes) return std::nullopt;
    return shell::Asset{std::move(*bytes), mime_type_of(path)};
  };
  context.access_check = [authority = built.authority](const shell::AccessRequest& request) {
    // Must come first, as the remote branch below dereferences page_url.
    if (!request.local && request.page_url == nullptr) return false;  // a remote page we cannot name
    const acl::CallerOrigin caller = request.local ? acl::CallerOrigin::local()
                                                   : acl::CallerOrigin::remote(*request.page_url);
    return authority->allows(request.command, request.window_label, request.webview_label, caller);
  };
  context.commands = commands::dispatch_command;
  context.setup = std::move(setup);
  return context;
}

}  // namespace app
