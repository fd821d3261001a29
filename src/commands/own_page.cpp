/*
 * Compares a window's current address with the panel address and answers false whenever either one
 * is missing or does not parse.
 */
#include "commands/own_page.h"

#include "panel/panel_address.h"
#include "url/url.h"

namespace commands {

bool is_own_page_address(std::string_view label, std::optional<std::string_view> address) {
  const auto panel = url::parse(panel::panel_url());
  if (!panel || !address) return false;
  const auto page = url::parse(*address);
  // Only the page has to be https; the scheme of the panel address is not looked at.
  if (!page || page->scheme() != "https") return false;
  if (page->has_host() != panel->has_host() || page->hostname() != panel->hostname()) return false;
  return label == "main";
}

bool is_own_page(shell::WindowRef& window) {
  const std::optional<std::string> address = window.current_url();
  if (!address) return false;
  return is_own_page_address(window.label(), *address);
}

}  // namespace commands
