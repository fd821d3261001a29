/*
 * Builds the page script from an embedded template, filling in the key and two names as JavaScript
 * string literals.
 */
#include "shell/page_api_script.h"

#include "embedded/page_api_js.h"
#include "text/js_string_literal.h"

namespace shell {
namespace {

void replace_once(std::string& text, std::string_view placeholder, const std::string& value) {
  // Replaces the first occurrence only; a missing placeholder leaves the text unchanged without an
  // error.
  auto at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

}  // namespace

std::string page_api_script(std::string_view key) {
  // The size is passed explicitly, so the embedded bytes need no terminating zero.
  std::string script(reinterpret_cast<const char*>(embedded::page_api_js), embedded::page_api_js_size);
  replace_once(script, "__SHELL_KEY__", text::js_string_literal(key));
  replace_once(script, "__SHELL_HANDLER__", text::js_string_literal(kBridgeHandlerName));
  replace_once(script, "__SHELL_EVENT_HOOK__", text::js_string_literal(kEventHookName));
  return script;
}

}  // namespace shell
