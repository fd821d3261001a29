// Whether a call comes from the application's own page: window main showing an
// https page on the host of the panel address.
#pragma once

#include <optional>
#include <string_view>

#include "shell/window.h"

namespace commands {

// The decision on plain values: `label` is exactly "main", `address` parses, its
// scheme is "https" and its serialised host equals the panel address's (port, user
// information, path, query and fragment are not compared). Never fails.
bool is_own_page_address(std::string_view label, std::optional<std::string_view> address);

// The same for a live window, reading its webview's current address. Works on the
// main thread and on worker threads (the read is carried to the main thread).
bool is_own_page(shell::WindowRef& window);

}  // namespace commands
