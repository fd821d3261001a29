// One operation's connection to the Secret Service: a fresh service object, an
// encrypted session opened only when a secret is about to cross the bus, and a
// deadline after which every pending call is cancelled.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "signin/glib_ptr.h"
#include "signin/secret_store.h"

namespace signin {

// The only session algorithm accepted: secrets never cross the bus in the clear.
inline constexpr const char* kSecretSessionAlgorithm = "dh-ietf1024-sha256-aes128-cbc-pkcs7";

// How long an unlock prompt may wait for the user before it is dismissed. The
// time at a prompt does not count towards the operation's limit.
inline constexpr std::chrono::minutes kSecretPromptLimit{5};

// Cancels its GCancellable once the operation has spent `limit` on bus calls,
// from a thread of its own. The time that a prompt waits for the user is not
// counted; the prompt has a cancellable of its own, cut after `prompt_limit`.
class OperationDeadline {
 public:
  explicit OperationDeadline(std::chrono::milliseconds limit,
                             std::chrono::milliseconds prompt_limit = kSecretPromptLimit);
  OperationDeadline(const OperationDeadline&) = delete;
  OperationDeadline& operator=(const OperationDeadline&) = delete;
  ~OperationDeadline();

  GCancellable* cancellable() const { return cancellable_.get(); }

  // Stops the operation's clock while a prompt waits for the user; gives the
  // cancellable to wait with (a new one for each prompt).
  GCancellable* prompt_started();
  // Starts the clock again with the time that was left.
  void prompt_ended();

 private:
  using Clock = std::chrono::steady_clock;
  void watch();

  const std::chrono::milliseconds prompt_limit_;
  GObjectPtr<GCancellable> cancellable_;
  GObjectPtr<GCancellable> prompt_cancellable_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  bool prompting_ = false;
  bool prompt_cut_ = false;
  Clock::time_point deadline_;         // of the bus calls, while not prompting
  Clock::duration left_{};             // of the bus calls, while prompting
  Clock::time_point prompt_deadline_;  // while prompting
  std::thread watcher_;
};

class SecretConnection {
 public:
  // Connects; fails when there is no bus or no service. Searching, unlocking and
  // deleting need no session.
  // The service object is of a type whose prompts wait outside the limit.
  static std::variant<SecretConnection, StoreFailure> open(std::chrono::milliseconds limit);
  // The same under a deadline that the caller has made, and may cancel sooner.
  static std::variant<SecretConnection, StoreFailure> open(std::unique_ptr<OperationDeadline> deadline);

  // Opens the session that secrets travel in, before any secret is read or
  // written; fails when the service offers only an unencrypted one. (libsecret
  // would otherwise open whatever session the service agrees to.)
  std::optional<StoreFailure> ensure_encrypted_session() const;

  SecretConnection(SecretConnection&&) = default;
  ~SecretConnection();

  SecretService* service() const { return service_.get(); }
  GCancellable* cancellable() const { return deadline_->cancellable(); }

  // A failure text for `error`, which the caller's call has just set.
  StoreFailure failure(std::string_view what, GError* error) const;

 private:
  SecretConnection() = default;

  std::unique_ptr<OperationDeadline> deadline_;
  GObjectPtr<SecretService> service_;
};

}  // namespace signin
