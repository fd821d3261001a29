/*
 * Settles a command's reply from its outcome: an error's text rejects it, and any other
 * alternative is written as JSON and resolves it.
 */
#include "commands/reply.h"

namespace commands {

namespace {

// Inherits the call operator of each lambda, so that std::visit can choose among them by the
// alternative's type.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// An error gives an empty string, which is not JSON, so answer takes errors out before it calls
// this.
std::string reply_json(const Outcome& outcome) {
  return std::visit(Overloaded{
                        [](const Nothing&) { return std::string("null"); },
                        [](bool b) { return nlohmann::json(b).dump(); },
                        [](const std::string& s) {
                          // Ill-formed UTF-8 becomes U+FFFD with this handler; the default one
                          // would throw.
                          return nlohmann::json(s).dump(-1, ' ', false,
                                                        nlohmann::json::error_handler_t::replace);
                        },
                        [](uint64_t n) { return std::to_string(n); },
                        [](const nlohmann::json& j) {
                          return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                        },
                        [](const CommandError&) { return std::string(); },
                    },
                    outcome);
}

void answer(shell::Reply& reply, const Outcome& outcome) {
  if (const auto* error = std::get_if<CommandError>(&outcome)) {
    reply.reject(error->text);
  } else {
    reply.resolve(reply_json(outcome));
  }
}

}  // namespace commands
