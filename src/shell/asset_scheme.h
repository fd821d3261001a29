// The built-in asset scheme: tirsa://localhost/<path> served from the context's
// asset lookup, 404 for anything else.
#pragma once

#include <webkit2/webkit2.h>

#include "shell/context.h"

namespace shell {

// Registers the scheme on the web context, secure and CORS-enabled. The lookup must
// outlive the context (the application keeps it).
void register_asset_scheme(WebKitWebContext* context, const AssetLookup* lookup);

}  // namespace shell
