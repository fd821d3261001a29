/*
 * Trades the stored refresh token for a one-time ticket and turns that into the URL of a shared
 * session. start_shared_session notes the current sign-out stamp, then runs hand_off_under_lock,
 * which looks up the record, refreshes it, stores the rotated token and mints the ticket, in that
 * order. The first failing step decides the HandoffError, and the outcome is logged once.
 */
#include "signin/startup_hand_off.h"

#include <optional>
#include <utility>

#include "signin/device_lock.h"
#include "signin/secret_store.h"
#include "signin/session_url.h"
#include "signin/signed_out_mark.h"
#include "signin/signed_out_stamp.h"
#include "signin/signin_context.h"
#include "signin/signin_dir.h"
#include "signin/signin_log.h"
#include "signin/sso_calls.h"

namespace signin {
namespace {

using Handoff = std::variant<std::string, HandoffError>;

// Steps 3 to 9 of the hand-off; the lock is released as this returns.
Handoff hand_off_under_lock(SigninContext& ctx, std::string_view start_url) {
  // This local keeps the lock through both requests and the store write, so another holder of the
  // lock never meets a half-done rotation.
  const auto lock = acquire_device_lock(ctx.dir, ctx.lock_timeout);
  if (std::holds_alternative<LockError>(lock)) return HandoffError::Busy;

  const RecordLookup found = read_shared_record(ctx.store);
  if (std::holds_alternative<StoreFailure>(found)) return HandoffError::NoVault;
  const auto* record = std::get_if<SharedRecord>(&found);
  // The lookup worked but gave no record. ctx.http() has not been called yet, so this exit costs
  // no HTTPS client.
  if (record == nullptr) return HandoffError::NoRecord;

  auto refreshed = refresh_session(ctx.http(), record->refresh_token);
  if (const auto* error = std::get_if<SsoError>(&refreshed)) {
    // Only a 401 or 403 condemns the record. After a time-out or a 500 it stays in the store for a
    // later start.
    if (*error != SsoError::Unauthorized) return HandoffError::Offline;
    remove_secret(ctx.store);
    return HandoffError::Refused;
  }
  const RefreshedTokens& tokens = std::get<RefreshedTokens>(refreshed);

  // Keeps the user id and takes the rotated token; a token of 15 bytes, for one, breaks the rule
  // and gives none.
  const std::optional<SharedRecord> renewed = new_shared_record(record->user_id, tokens.refresh_token);
  if (!renewed) return HandoffError::NoVault;
  // A true result means the write failed. Storing comes before minting so that the rotated token
  // is kept even when the ticket request fails as Offline.
  if (store_secret(ctx.store, shared_record_to_json(*renewed))) return HandoffError::NoVault;

  auto ticket = mint_ticket(ctx.http(), tokens.token);
  if (const auto* error = std::get_if<SsoError>(&ticket)) {
    if (*error != SsoError::Unauthorized) return HandoffError::Offline;
    // What is removed here is the renewed record stored just above.
    remove_secret(ctx.store);
    return HandoffError::Refused;
  }
  return session_url(std::get<std::string>(ticket), normalize_next_path(start_url));
}

}  // namespace

std::string_view handoff_code(HandoffError error) {
  switch (error) {
    case HandoffError::NoRecord: return "no-record";
    case HandoffError::Refused: return "refused";
    case HandoffError::Offline: return "offline";
    case HandoffError::Busy: return "busy";
    case HandoffError::NoVault: return "no-vault";
  }
  return "offline";
}

Handoff start_shared_session(std::string_view start_url) {
  const Handoff outcome = [&]() -> Handoff {
    // Read once and passed on, so the stamp and the lock use the same directory.
    const std::filesystem::path dir = signin_dir();
    // A sign-out made before this start is never acted on by this process.
    seen_signed_out_at().set(read_signed_out_at(dir));
    SigninContext ctx = make_signin_context(dir);
    return hand_off_under_lock(ctx, start_url);
  }();
  // Only the code or a fixed text is logged, since a successful outcome carries the ticket's URL.
  if (const auto* error = std::get_if<HandoffError>(&outcome)) {
    log_signin("start: own sign-in (" + std::string(handoff_code(*error)) + ")");
  } else {
    log_signin("start: shared session \u2192 ticket hand-off");
  }
  return outcome;
}

}  // namespace signin
