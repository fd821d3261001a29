// The page API script with the key and the channel names filled in.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The script message handler every page call goes through.
inline constexpr std::string_view kBridgeHandlerName = "shellBridge";
// The window function through which the shell delivers events to the page.
inline constexpr std::string_view kEventHookName = "__shellDeliverEvent";

std::string page_api_script(std::string_view key);

}  // namespace shell
