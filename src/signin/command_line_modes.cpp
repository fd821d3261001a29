/*
 * Each mode builds a sign-in context, runs one operation on the shared record, and turns the
 * outcome into a printed line and an exit status.
 */
#include "signin/command_line_modes.h"

#include <unistd.h>

#include <string>
#include <variant>

#include "signin/record_operations.h"
#include "signin/signin_context.h"
#include "signin/signin_dir.h"
#include "signin/write_line.h"

namespace signin {

int print_signin_state() {
  // The context lives only inside the lambda, so it is destroyed before the line is written.
  const bool signed_in = [] {
    const SigninContext ctx = make_signin_context(signin_dir());
    return std::holds_alternative<SharedRecord>(read_shared_record(ctx.store));
  }();
  write_line(STDOUT_FILENO, signed_in ? "shared sign-in: signed in\n" : "shared sign-in: signed out\n");
  return 0;
}

int sign_out_from_command_line() {
  // Scoped as above: the outcome outlives the context it came from.
  const std::variant<bool, SigninError> outcome = [] {
    SigninContext ctx = make_signin_context(signin_dir());
    return sign_out_shared_session(ctx);
  }();
  if (const auto* error = std::get_if<SigninError>(&outcome)) {
    write_line(STDERR_FILENO,
               "shared sign-in: sign-out failed (" + std::string(code_text(*error)) + ")\n");
    return 2;
  }
  // True means a record was removed, false that there was none; both count as success.
  write_line(STDOUT_FILENO, std::get<bool>(outcome) ? "shared sign-in: signed out (record removed)\n"
                                                    : "shared sign-in: signed out (no record)\n");
  return 0;
}

}  // namespace signin
