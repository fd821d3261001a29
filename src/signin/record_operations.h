// The operations that change the shared record under the device lock. Each job
// builds its own context, releases the lock and drops the context before it
// writes its one log line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "signin/signin_context.h"
#include "signin/signin_error.h"

namespace signin {

// true/false on success, or the code text of the failure.
using JobResult = std::variant<bool, std::string>;

// Access token -> ticket -> device session, stored as the shared record. true, or
// "bad-token" (blank token), "busy", "refused", "unavailable", "bad-reply", "no-vault".
JobResult mint_shared_record(const std::filesystem::path& dir, std::string_view access);

// Ticket -> device session, stored as the shared record. true, or "bad-ticket"
// (blank ticket) and the codes of a mint.
JobResult adopt_shared_record(const std::filesystem::path& dir, std::string_view ticket);

// Under the lock: logs the stored session out everywhere (outcome ignored),
// deletes the entry and writes a new sign-out stamp. true when a record existed,
// false when there was none; Busy, or NoVault when the store cannot be read or the
// entry cannot be deleted (no stamp then). Writes no log line.
std::variant<bool, SigninError> sign_out_shared_session(SigninContext& ctx);

// sign_out_shared_session with its own context and its log line.
JobResult forget_shared_record(const std::filesystem::path& dir);

}  // namespace signin
