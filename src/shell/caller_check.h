// The pure checks the bridge makes on every call before anything runs: is the key
// right, is the claimed origin that of the page the webview shows, is the page one
// of the shell's own (local) pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "url/url.h"

namespace shell {

// The built-in asset address: tirsa://localhost/<path>.
inline constexpr std::string_view kAssetScheme = "tirsa";
inline constexpr std::string_view kAssetHost = "localhost";

// Compares in time that depends on the lengths only, not on where the texts differ.
bool keys_equal(std::string_view a, std::string_view b);

// True for a scheme served by the shell itself.
bool is_shell_scheme(std::string_view scheme);

// The origin a document at this address reports as location.origin: the URL's
// origin for special schemes; scheme://host[:port] for the shell's own schemes (the
// web engine gives them tuple origins). nullopt for an opaque origin: a document
// with an opaque origin is never trusted.
std::optional<std::string> document_origin(const url::Url& address);

enum class CallerVerdict { Allowed, BadKey, NoPage, OriginMismatch };

// The key and origin check. webview_address: the webview's current address, or
// nullopt when it shows none.
CallerVerdict check_caller(std::string_view key, std::string_view expected_key, std::string_view claimed_origin,
                           const std::optional<url::Url>& webview_address);
// The same check with the origin of the webview's address already worked out
// (document_origin; nullopt when it shows none or the origin is opaque).
CallerVerdict check_caller(std::string_view key, std::string_view expected_key, std::string_view claimed_origin,
                           const std::optional<std::string>& page_origin);

}  // namespace shell
