// The start-up hand-off of the shared sign-in, begun on a thread of its own as
// soon as the toolkit has started: it then runs while the rest of the toolkit
// and the web engine's context are set up, and the setup step waits for its
// outcome before it builds window main. Its connection to the secret store may
// be made earlier still, while the toolkit opens the display.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "signin/secret_store_warm_up.h"
#include "signin/startup_hand_off.h"

namespace app {

class HandOffInAdvance {
 public:
  using Outcome = std::variant<std::string, signin::HandoffError>;

  // Begins connecting to the secret store for the hand-off, which reads nothing
  // and writes nothing; held until the hand-off has ended.
  void prepare();

  // Begins the hand-off for `start_url` (which must outlive this object). Once
  // only; without a thread the hand-off simply runs later, in outcome().
  void begin(const std::string& start_url);

  // The outcome of the hand-off begun in advance, waited for; when none was
  // begun, the hand-off runs now, on this thread.
  Outcome outcome(std::string_view start_url);

 private:
  // Declared first, so ended last: a hand-off under way may be using its connection.
  std::unique_ptr<signin::SecretStoreWarmUp> warm_up_;
  std::future<Outcome> pending_;
};

}  // namespace app
