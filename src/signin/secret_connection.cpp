#include "signin/secret_connection.h"

#include <gio/gio.h>

namespace signin {

OperationDeadline::OperationDeadline(std::chrono::milliseconds limit) : cancellable_(g_cancellable_new()) {
  watcher_ = std::thread([this, limit] {
    std::unique_lock lock(mutex_);
    if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
      g_cancellable_cancel(cancellable_.get());
    }
  });
}

OperationDeadline::~OperationDeadline() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  done_cv_.notify_one();
  watcher_.join();
}

StoreFailure SecretConnection::failure(std::string_view what, GError* error) const {
  GErrorPtr owned(error);
  std::string text = "secret service: ";
  text += what;
  if (g_cancellable_is_cancelled(cancellable())) {
    text += ": no answer in time";
  } else if (owned) {
    text += ": ";
    text += owned->message;
  }
  return StoreFailure{std::move(text)};
}

std::variant<SecretConnection, StoreFailure> SecretConnection::open(std::chrono::milliseconds limit) {
  SecretConnection c;
  c.deadline_ = std::make_unique<OperationDeadline>(limit);

  GError* error = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, c.cancellable(), &error));
  if (!bus) return c.failure("no session bus", error);
  // The process must outlive a session bus that goes away.
  g_dbus_connection_set_exit_on_close(bus.get(), FALSE);

  c.service_.reset(
      secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_NONE, c.cancellable(), &error));
  if (!c.service_) return c.failure("cannot connect", error);
  return c;
}

std::optional<StoreFailure> SecretConnection::ensure_encrypted_session() const {
  GError* error = nullptr;
  if (!secret_service_ensure_session_sync(service_.get(), cancellable(), &error)) {
    return failure("cannot open a session", error);
  }
  const gchar* algorithm = secret_service_get_session_algorithms(service_.get());
  if (algorithm == nullptr || std::string_view(algorithm) != kSecretSessionAlgorithm) {
    return StoreFailure{std::string("secret service: refused session algorithm \"") +
                        (algorithm ? algorithm : "none") + "\""};
  }
  return std::nullopt;
}

}  // namespace signin
