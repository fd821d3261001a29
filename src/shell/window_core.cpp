/*
 * Keeps a window's parsed address in step with its webview, using the text last parsed as the key
 * for the address, the origin and the access decisions.
 */
#include "shell/window_core.h"

#include "shell/caller_check.h"

namespace shell::detail {

const std::optional<url::Url>& page_address(WindowCore& core) {
  const char* uri = core.webview ? webkit_web_view_get_uri(core.webview) : nullptr;
  const std::string_view text = uri ? std::string_view(uri) : std::string_view();
  if (!uri) {
    core.address_text.clear();
    core.address.reset();
    core.origin.reset();
    core.access.clear();
  } else if (!core.address || text != core.address_text) {
    core.address_text.assign(text);
    // Text that does not parse leaves the address empty, so the next call parses it again.
    core.address = url::parse(text);
    core.origin = core.address ? document_origin(*core.address) : std::nullopt;
    // Decisions made for the old address must not answer for the new one.
    core.access.clear();
  }
  return core.address;
}

}  // namespace shell::detail
