// What the core command families share: reading arguments, answering with JSON,
// the window a call acts on, and the resources a page holds.
//
// A command's body runs inside answer_call: fail(), arg(), target_window() and
// held() end the call with the page's error text by throwing a CallFailure, which
// becomes the call's rejection.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "bridge/args.h"
#include "shell/application_impl.h"
#include "shell/invocation.h"
#include "shell/resource_table.h"

namespace shell {

// Resolves the call with the value (texts that are not UTF-8 get U+FFFD).
void answer_json(Invocation& call, const nlohmann::json& value);

// "<full name>: not available on this platform"
std::string not_available(const Invocation& call);



struct CallFailure {
  std::string text;  // as the page receives it
};

// "<command>: <reason>"
[[noreturn]] inline void fail(const Invocation& call, std::string_view reason) {
  throw CallFailure{call.command + ": " + std::string(reason)};
}

// The value read, or the reader's "invalid args" text.
template <class T>
T arg(bridge::ArgResult<T> read) {
  if (auto* error = std::get_if<bridge::ArgError>(&read)) throw CallFailure{std::move(error->text)};
  return std::move(std::get<T>(read));
}

// Runs body(); a CallFailure it throws rejects the call.
template <class F>
void answer_call(Invocation& call, F&& body) {
  try {
    std::forward<F>(body)();
  } catch (CallFailure& failure) {
    call.reply.reject(std::move(failure.text));
  }
}

// The calling window, while it is open.
inline std::shared_ptr<detail::WindowCore> calling_core(Application::Impl& impl, const Invocation& call) {
  auto core = impl.windows.find(call.window.label());
  if (!core || !core->webview) fail(call, "the calling window is gone");
  return core;
}

inline constexpr std::string_view kNoRoomText =
    "the page holds too many resources (at most 100000, and 1 GiB of images): close some first";

// Ends the call unless the calling document has room for a resource of this many bytes.
inline void need_room(Application::Impl& impl, const Invocation& call, const detail::WindowCore& core,
                      std::size_t bytes) {
  if (!impl.resources.has_room(core, bytes)) fail(call, kNoRoomText);
}

// The open window named by the optional `label` argument, else the caller's
// ("no open window has the label `x`").
std::shared_ptr<detail::WindowCore> target_window(Application::Impl& impl, const Invocation& call);

// The resource of type T that the id under `key` names in the calling document;
// what: how the page's error names T ("an image").
template <class T>
std::shared_ptr<T> held(Application::Impl& impl, const Invocation& call, const detail::WindowCore& core,
                        std::string_view key, std::string_view what) {
  const uint64_t id = arg(bridge::read_u64(call.payload, call.command, key));
  auto resource = impl.resources.find(core, id);
  if (!resource) fail(call, "no resource with id " + std::to_string(id));
  auto typed = std::dynamic_pointer_cast<T>(resource);
  if (!typed) fail(call, "resource " + std::to_string(id) + " is not " + std::string(what));
  return typed;
}

}  // namespace shell
