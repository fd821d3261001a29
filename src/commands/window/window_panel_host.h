// The rule by which the window commands accept an address: https, on the host of
// the panel address, hosts compared as the URL parser serialises them. Port, user
// information, path, query and fragment are not compared.
#pragma once

#include <string_view>
#include <variant>

#include "commands/command_error.h"
#include "url/url.h"

namespace commands {

// Each command words the rule's three failures its own way.
struct PanelHostTexts {
  std::string_view no_panel_address;  // the panel address itself does not parse
  std::string_view bad_address;       // the page's address does not parse
  std::string_view foreign_host;      // not https, no host, or another host
};

struct PanelHostMatch {
  url::Url panel;    // the panel address, parsed
  url::Url address;  // the page's address, parsed
};

// Both addresses, parsed, when the page's passes the rule; else the failure's text.
std::variant<PanelHostMatch, CommandError> check_panel_host(std::string_view panel_address,
                                                            std::string_view address,
                                                            const PanelHostTexts& texts);

}  // namespace commands
