// One operation's connection to the Secret Service: a fresh service object, an
// encrypted session opened only when a secret is about to cross the bus, and a
// deadline after which every pending call is cancelled.
#pragma once

#include <chrono>
#include <condition_variable>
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

// Cancels its GCancellable once `limit` has passed, from a thread of its own.
class OperationDeadline {
 public:
  explicit OperationDeadline(std::chrono::milliseconds limit);
  OperationDeadline(const OperationDeadline&) = delete;
  OperationDeadline& operator=(const OperationDeadline&) = delete;
  ~OperationDeadline();

  GCancellable* cancellable() const { return cancellable_.get(); }

 private:
  GObjectPtr<GCancellable> cancellable_;
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread watcher_;
};

class SecretConnection {
 public:
  // Connects; fails when there is no bus or no service. Searching, unlocking and
  // deleting need no session.
  static std::variant<SecretConnection, StoreFailure> open(std::chrono::milliseconds limit);

  // Opens the session that secrets travel in, before any secret is read or
  // written; fails when the service offers only an unencrypted one. (libsecret
  // would otherwise open whatever session the service agrees to.)
  std::optional<StoreFailure> ensure_encrypted_session() const;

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
