// The start-up hand-off: the shared record becomes a signed-in page. The session is
// renewed at the platform's server (rotating the refresh token, which is stored at
// once), a one-time ticket is minted from the new access token, and the page is
// sent to the server's session hand-off address, which continues to the start
// address.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace signin {

// Why the page signs in on its own instead.
enum class HandoffError {
  NoRecord,  // "no-record": no shared record, or the stored one is not valid
  Refused,   // "refused": 401/403 to the refresh or the ticket; the record is removed
  Offline,   // "offline": no answer, or one that cannot be used
  Busy,      // "busy": the device lock was not obtained
  NoVault,   // "no-vault": the secret store failed, or the renewed session is not storable
};

std::string_view handoff_code(HandoffError error);

// Runs once at start-up, before window main exists (the setup step waits for its
// outcome); blocks the calling thread for up to the lock's 3 s and two requests.
// Sets seen_signed_out_at() to the current sign-out stamp first, holds the device
// lock across both requests, and writes exactly one log line after releasing it.
// Gives the hand-off address, or the reason there is none (the window then loads
// `start_url`).
std::variant<std::string, HandoffError> start_shared_session(std::string_view start_url);

}  // namespace signin
