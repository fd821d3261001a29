// What the shell keeps of one window. The label is fixed; everything else is
// touched on the main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "bridge/message_pieces.h"
#include "url/url.h"

namespace shell::detail {

struct WindowCore {
  explicit WindowCore(std::string l) : label(std::move(l)) {}

  const std::string label;
  GtkWindow* window = nullptr;       // null once the window is destroyed
  WebKitWebView* webview = nullptr;  // likewise
  std::vector<std::function<void()>> focus_handlers;
  // The inner size last asked for, until a configure event reports it.
  std::optional<std::pair<int, int>> requested_size;
  // The webview's address, parsed when a page commits, and the text it was parsed
  // from (see page_address); the origin a document there reports; and the access
  // decisions made for calls from that address, by command name. All three are
  // replaced together when the address changes.
  std::string address_text;
  std::optional<url::Url> address;
  std::optional<std::string> origin;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, bool, NameHash, std::equal_to<>> access;
  // The envelope whose pieces are arriving from the webview's page, if any.
  bridge::MessageAssembly pieces;
};

// At most this many decisions are kept per address: a page calling ever new names
// gets each one checked afresh, without growing the table.
inline constexpr std::size_t kMaxAccessDecisions = 256;

// The webview's current address (webkit_web_view_get_uri: during a navigation the
// committed page's, until the new page commits), parsed. Parsed again only when the
// webview's text differs from the one last parsed: at a commit, or after a
// navigation inside the page.
const std::optional<url::Url>& page_address(WindowCore& core);

// The access decision for command from the address page_address last gave: decide
// runs once per command and address, its answer is kept until the address changes.
template <typename Decide>
bool page_access(WindowCore& core, std::string_view command, const Decide& decide) {
  if (auto known = core.access.find(command); known != core.access.end()) return known->second;
  const bool allowed = decide();
  if (core.access.size() < kMaxAccessDecisions) core.access.emplace(command, allowed);
  return allowed;
}

}  // namespace shell::detail
