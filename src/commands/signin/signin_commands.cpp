#include "commands/signin/signin_commands.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "panel/panel_address.h"
#include "bridge/args.h"
#include "commands/own_page.h"
#include "commands/signin/signin_job.h"
#include "signin/secret_store.h"
#include "signin/signed_out_mark.h"
#include "signin/signed_out_stamp.h"
#include "signin/signin_dir.h"
#include "signin/signin_log.h"
#include "signin/signin_switch.h"

namespace commands {

namespace {

const CommandError kNotOwnPage{"no"};

// How long tirsa_signin_state waits for the secret store before it answers false.
constexpr std::chrono::seconds kStateReadLimit{2};

using RecordJob = signin::JobResult (*)(const std::filesystem::path&, std::string_view);

// mint and share: one string argument handed to a record job.
Outcome write_record(shell::Invocation& call, std::string_view key, RecordJob job) {
  auto value = bridge::read_string(call.payload, call.command, key);
  if (auto* error = std::get_if<bridge::ArgError>(&value)) return CommandError{std::move(error->text)};
  if (!is_own_page(call.window)) return kNotOwnPage;
  if (!signin::shared_signin_enabled()) return false;
  return answer_from_blocking_pool(
      call, [job, dir = signin::signin_dir(), secret = std::move(std::get<std::string>(value))] {
        return job(dir, secret);
      });
}

// The forget job of both forget commands; false at once with the shared sign-in off.
Outcome run_signin_worker(shell::Invocation& call, std::function<void(bool)> on_boolean = {}) {
  if (!signin::shared_signin_enabled()) {
    if (on_boolean) on_boolean(false);
    return false;
  }
  return answer_from_blocking_pool(
      call, [dir = signin::signin_dir()] { return signin::forget_shared_record(dir); },
      std::move(on_boolean));
}

}  // namespace

Outcome signin_mint(shell::Invocation& call) {
  return write_record(call, "access", signin::mint_shared_record);
}

Outcome signin_share(shell::Invocation& call) {
  return write_record(call, "ticket", signin::adopt_shared_record);
}

Outcome signin_state(shell::Invocation& call) {
  if (!is_own_page(call.window)) return kNotOwnPage;
  if (!signin::shared_signin_enabled()) return nlohmann::json{{"signed_in", false}};
  // The read runs on the blocking pool, so that a secret service that is slow or
  // never answers cannot hold the main thread.
  return answer_on_blocking_pool(call, []() -> Outcome {
    const bool signed_in = std::holds_alternative<signin::SharedRecord>(
        signin::read_shared_record(signin::secret_store_spec(), kStateReadLimit));
    return nlohmann::json{{"signed_in", signed_in}};
  });
}

Outcome signin_forget(shell::Invocation& call) { return run_signin_worker(call); }

Outcome signin_forget_here(shell::Invocation& call) {
  if (!is_own_page(call.window)) return kNotOwnPage;
  return run_signin_worker(call, [window = call.window](bool) mutable {
    // The sign-out just made is this shell's own: its watch must not act on it again.
    signin::seen_signed_out_at().set(signin::read_signed_out_at(signin::signin_dir()));
    signin::log_signin("forget: this app clears its cookies now");
    window.clear_website_data();
    window.load_url(panel::panel_url());
  });
}

}  // namespace commands
