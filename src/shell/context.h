// What the program hands to the shell before the loop starts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "url/url.h"

namespace shell {

class Application;
struct Invocation;

struct AppIdentity {
  std::string name;
  std::string version;
  std::string identifier;
};

// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows top-down. The pixels
// are referred to, not copied: they must outlive the application.
struct Icon {
  const uint8_t* rgba = nullptr;
  int width = 0;
  int height = 0;
};

struct Asset {
  std::vector<uint8_t> bytes;  // as served (already decompressed)
  std::string mime_type;       // "text/html"
};

// Path of an address on the asset scheme, "/index.html"; nullopt: not found (404).
using AssetLookup = std::function<std::optional<Asset>(std::string_view path)>;

// One call as the access check sees it.
struct AccessRequest {
  std::string_view command;        // exactly as the page called it ("plugin:app|version")
  std::string_view window_label;
  std::string_view webview_label;  // every window holds one webview of the same label
  bool local = false;              // the page is on the asset scheme (or another scheme of the shell)
  const url::Url* page_url = nullptr;  // the calling page's address, always set
};

// true: allowed. Called on the main thread; must not block. The answer must depend
// on the request alone: the shell keeps it for the page's address and command.
using AccessCheck = std::function<bool(const AccessRequest&)>;

// Handles the program's own commands (names without "plugin:"). Returns false for a
// name it does not know, leaving the reply untouched (the shell then rejects with
// "Command <name> not found"). Otherwise it owns the call: it answers now or moves
// the Invocation into a task that answers later. Called on the main thread.
using CommandHandler = std::function<bool(Invocation&)>;

// Runs once on the main thread when the loop is ready; an error display text fails
// start-up ("Failed to setup app: <text>", exit status 101).
using SetupStep = std::function<std::optional<std::string>(Application&)>;

struct ShellContext {
  AppIdentity identity;
  std::optional<Icon> default_icon;
  AssetLookup assets;
  AccessCheck access_check;
  CommandHandler commands;
  SetupStep setup;
  // Runs on the main thread once the toolkit has set the locale and read its
  // environment variables, before it opens the display: from then on, work may
  // run on other threads while it starts.
  std::function<void()> before_display;
  // Runs on the main thread as soon as the toolkit has started, before the rest of
  // the application is made; it may begin work that the setup step waits for.
  std::function<void()> toolkit_started;
};

}  // namespace shell
