#include "signin/secret_connection.h"

#include <gio/gio.h>

#include <system_error>

#include "signin/prompting_service.h"

namespace signin {

OperationDeadline::OperationDeadline(std::chrono::milliseconds limit, std::chrono::milliseconds prompt_limit)
    : prompt_limit_(prompt_limit), cancellable_(g_cancellable_new()), deadline_(Clock::now() + limit) {
  watcher_ = std::thread([this] { watch(); });
}

OperationDeadline::~OperationDeadline() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  changed_.notify_one();
  watcher_.join();
}

void OperationDeadline::watch() {
  std::unique_lock lock(mutex_);
  while (!done_) {
    if (prompting_ && prompt_cut_) {
      changed_.wait(lock);
      continue;
    }
    const auto until = prompting_ ? prompt_deadline_ : deadline_;
    if (changed_.wait_until(lock, until) != std::cv_status::timeout) continue;
    if (done_ || Clock::now() < (prompting_ ? prompt_deadline_ : deadline_)) continue;
    if (prompting_) {
      g_cancellable_cancel(prompt_cancellable_.get());
      prompt_cut_ = true;
    } else {
      g_cancellable_cancel(cancellable_.get());
      return;
    }
  }
}

GCancellable* OperationDeadline::prompt_started() {
  std::lock_guard lock(mutex_);
  if (!prompting_) {
    prompting_ = true;
    prompt_cut_ = false;
    left_ = deadline_ - Clock::now();
    prompt_deadline_ = Clock::now() + prompt_limit_;
    prompt_cancellable_.reset(g_cancellable_new());
  }
  changed_.notify_one();
  return prompt_cancellable_.get();
}

void OperationDeadline::prompt_ended() {
  std::lock_guard lock(mutex_);
  if (prompting_) {
    prompting_ = false;
    deadline_ = Clock::now() + left_;
  }
  changed_.notify_one();
}

SecretConnection::~SecretConnection() {
  if (service_) set_prompt_deadline(service_.get(), nullptr);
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
  std::unique_ptr<OperationDeadline> deadline;
  try {
    deadline = std::make_unique<OperationDeadline>(limit);
  } catch (const std::system_error& error) {
    return StoreFailure{std::string("secret service: cannot start the deadline: ") + error.what()};
  }
  return open(std::move(deadline));
}

std::variant<SecretConnection, StoreFailure> SecretConnection::open(std::unique_ptr<OperationDeadline> deadline) {
  SecretConnection c;
  c.deadline_ = std::move(deadline);

  GError* error = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, c.cancellable(), &error));
  if (!bus) return c.failure("no session bus", error);
  // The process must outlive a session bus that goes away.
  g_dbus_connection_set_exit_on_close(bus.get(), FALSE);

  c.service_.reset(secret_service_open_sync(prompting_service_type(), nullptr, SECRET_SERVICE_NONE,
                                            c.cancellable(), &error));
  if (!c.service_) return c.failure("cannot connect", error);
  set_prompt_deadline(c.service_.get(), c.deadline_.get());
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
