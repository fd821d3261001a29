// What the core command families share: reading arguments, answering with JSON,
// the window a call acts on.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "bridge/args.h"
#include "shell/application_impl.h"
#include "shell/invocation.h"

namespace shell {

// The value, or nullopt after rejecting the call with the reader's error.
template <class T>
std::optional<T> argument(Invocation& call, bridge::ArgResult<T> read) {
  if (auto* error = std::get_if<bridge::ArgError>(&read)) {
    call.reply.reject(std::move(error->text));
    return std::nullopt;
  }
  return std::move(std::get<T>(read));
}

// Resolves the call with the value (texts that are not UTF-8 get U+FFFD).
void answer_json(Invocation& call, const nlohmann::json& value);

// "<full name>: not available on this platform"
std::string not_available(const Invocation& call);

// The open window named by the optional `label` argument, else the caller's; null
// after rejecting the call ("<full name>: no open window has the label `x`").
std::shared_ptr<detail::WindowCore> target_window(Application::Impl& impl, Invocation& call);

}  // namespace shell
