#include "app/hand_off_in_advance.h"

#include <system_error>

namespace app {

void HandOffInAdvance::begin(const std::string& start_url) {
  if (pending_.valid()) return;
  try {
    pending_ = std::async(std::launch::async, [&start_url] { return signin::start_shared_session(start_url); });
  } catch (const std::system_error&) {
    // no thread to spare: outcome() runs it
  }
}

HandOffInAdvance::Outcome HandOffInAdvance::outcome(std::string_view start_url) {
  if (pending_.valid()) return pending_.get();
  return signin::start_shared_session(start_url);
}

}  // namespace app
