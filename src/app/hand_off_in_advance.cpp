/*
 * Runs the sign-in hand-off on its own thread, or on the caller's when none was started, and drops
 * the warm-up afterwards.
 */
#include "app/hand_off_in_advance.h"

#include <system_error>

namespace app {

void HandOffInAdvance::prepare() {
  if (!warm_up_) warm_up_ = std::make_unique<signin::SecretStoreWarmUp>();
}

void HandOffInAdvance::begin(const std::string& start_url) {
  if (pending_.valid()) return;
  try {
    pending_ = std::async(std::launch::async, [&start_url] { return signin::start_shared_session(start_url); });
  } catch (const std::system_error&) {
    // no thread to spare: outcome() runs it
  }
}

HandOffInAdvance::Outcome HandOffInAdvance::outcome(std::string_view start_url) {
  // get() waits, rethrows what the hand-off threw and empties the future.
  Outcome result = pending_.valid() ? pending_.get() : signin::start_shared_session(start_url);
  warm_up_.reset();
  return result;
}

}  // namespace app
