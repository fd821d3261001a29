/*
 * Carries out the mint, adopt and sign-out changes to the shared record, each under the device
 * lock. Mint turns an access token into a ticket and then goes the way of adopt: ticket to
 * session, session to stored record. Failures come back as a SigninError and become a code text at
 * the end, where the job's log line is written.
 */
#include "signin/record_operations.h"

#include <optional>
#include <string>
#include <utility>

#include "signin/device_lock.h"
#include "signin/shared_record.h"
#include "signin/signin_log.h"
#include "signin/signed_out_stamp.h"
#include "signin/sso_calls.h"
#include "text/unicode.h"

namespace signin {
namespace {

const SigninError kBusy{SigninError::Kind::Busy, {}};
const SigninError kNoVault{SigninError::Kind::NoVault, {}};

// Stores the session as the shared record; the caller holds the device lock.
std::optional<SigninError> store_session(SigninContext& ctx,
                                         const std::variant<ClientSession, SsoError>& session) {
  if (const auto* error = std::get_if<SsoError>(&session)) return signin_error_from(*error);
  const auto& opened = std::get<ClientSession>(session);
  const std::optional<SharedRecord> record = new_shared_record(opened.user_id, opened.refresh_token);
  if (!record) return kNoVault;
  if (store_secret(ctx.store, shared_record_to_json(*record))) return kNoVault;
  return std::nullopt;
}

// Logs "<job>: shared record written" or "<job>: <code>" and hands back the result.
JobResult report_write(std::string_view job, const std::optional<SigninError>& failure) {
  std::string outcome(job);
  if (!failure) {
    log_signin(outcome + ": shared record written");
    return true;
  }
  std::string code(code_text(*failure));
  log_signin(outcome + ": " + code);
  return code;
}

}  // namespace

JobResult mint_shared_record(const std::filesystem::path& dir, std::string_view access) {
  // The lock and the context end with this block, before the log line.
  const std::optional<SigninError> failure = [&]() -> std::optional<SigninError> {
    // Declared before the lock, so it is destroyed after it: the lock is released while the
    // context still exists.
    SigninContext ctx = make_signin_context(dir);
    // Tested before the lock is taken, so a blank token neither waits for another process nor
    // reports "busy".
    if (text::is_blank(access)) return code_error("bad-token");
    const auto lock = acquire_device_lock(ctx.dir, ctx.lock_timeout);
    // Covers both kinds of LockError: a directory that cannot be used also ends as "busy", not
    // just a time-out.
    if (std::holds_alternative<LockError>(lock)) return kBusy;
    auto ticket = mint_ticket(ctx.http(), access);
    if (const auto* error = std::get_if<SsoError>(&ticket)) return signin_error_from(*error);
    // The lock is still held during the network call and the write, so no other holder of the lock
    // can change the record in between.
    return store_session(ctx, client_session(ctx.http(), std::get<std::string>(ticket)));
  }();
  return report_write("mint", failure);
}

JobResult adopt_shared_record(const std::filesystem::path& dir, std::string_view ticket) {
  const std::optional<SigninError> failure = [&]() -> std::optional<SigninError> {
    SigninContext ctx = make_signin_context(dir);
    if (text::is_blank(ticket)) return code_error("bad-ticket");
    const auto lock = acquire_device_lock(ctx.dir, ctx.lock_timeout);
    if (std::holds_alternative<LockError>(lock)) return kBusy;
    return store_session(ctx, client_session(ctx.http(), ticket));
  }();
  return report_write("adopt", failure);
}

// The order matters: the refresh token needed for the logout comes from the record, so the logout
// precedes the deletion. The stamp comes last, so a failed deletion leaves no sign-out stamp
// behind.
std::variant<bool, SigninError> sign_out_shared_session(SigninContext& ctx) {
  const auto lock = acquire_device_lock(ctx.dir, ctx.lock_timeout);
  if (std::holds_alternative<LockError>(lock)) return kBusy;
  const RecordLookup found = read_shared_record(ctx.store);
  if (std::holds_alternative<StoreFailure>(found)) return kNoVault;
  const auto* record = std::get_if<SharedRecord>(&found);
  if (record != nullptr) logout_session(ctx.http(), record->refresh_token);
  if (remove_secret(ctx.store)) return kNoVault;
  // Reached without a record too: signing out with an empty store still writes the stamp, then
  // returns false.
  write_signed_out_at(ctx.dir);
  return record != nullptr;
}

JobResult forget_shared_record(const std::filesystem::path& dir) {
  const std::variant<bool, SigninError> outcome = [&] {
    SigninContext ctx = make_signin_context(dir);
    return sign_out_shared_session(ctx);
  }();
  if (const auto* error = std::get_if<SigninError>(&outcome)) {
    std::string code(code_text(*error));
    log_signin("forget: " + code);
    return code;
  }
  // False is a success here, meaning that there was nothing to remove; failures have already left
  // as a code text.
  const bool removed = std::get<bool>(outcome);
  log_signin(removed ? "forget: record removed" : "forget: no record");
  return removed;
}

}  // namespace signin
