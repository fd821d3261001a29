// The reply forms of the program's commands, written as compact JSON.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "commands/command_error.h"
#include "shell/invocation.h"

namespace commands {

// A command that answers nothing.
struct Nothing {};

// What a command's body gives: a success value of its reply form, or its error.
using Outcome = std::variant<Nothing, bool, std::string, uint64_t, nlohmann::json, CommandError>;

// The compact JSON text of a success value ("null", "true", "\"x\"", "42", "{...}").
std::string reply_json(const Outcome& outcome);

// Resolves the reply with the value, or rejects it with the error's text.
void answer(shell::Reply& reply, const Outcome& outcome);

}  // namespace commands
