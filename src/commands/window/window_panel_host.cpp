#include "commands/window/window_panel_host.h"

#include <string>

namespace commands {

std::variant<PanelHostMatch, CommandError> check_panel_host(std::string_view panel_address,
                                                            std::string_view address,
                                                            const PanelHostTexts& texts) {
  auto panel = url::parse(panel_address);
  if (!panel) return CommandError{std::string(texts.no_panel_address)};
  auto page = url::parse(address);
  if (!page) return CommandError{std::string(texts.bad_address)};
  if (page->scheme() != "https" || !page->has_host() || page->hostname() != panel->hostname()) {
    return CommandError{std::string(texts.foreign_host)};
  }
  return PanelHostMatch{std::move(*panel), std::move(*page)};
}

}  // namespace commands
