#include "signin/secret_store_warm_up.h"

#include <gio/gio.h>

#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "signin/secret_connection.h"

namespace signin {

struct SecretStoreWarmUp::Work {
  GObjectPtr<GCancellable> cancellable;  // the deadline's, held for cutting it short
  std::optional<SecretConnection> connection;
  std::thread thread;
};

SecretStoreWarmUp::SecretStoreWarmUp() {
  try {
    auto deadline = std::make_unique<OperationDeadline>(kSecretOperationLimit);
    auto work = std::make_unique<Work>();
    work->cancellable.reset(G_CANCELLABLE(g_object_ref(deadline->cancellable())));
    work->thread = std::thread([w = work.get(), deadline = std::move(deadline)]() mutable {
      auto opened = SecretConnection::open(std::move(deadline));
      if (auto* connection = std::get_if<SecretConnection>(&opened)) w->connection.emplace(std::move(*connection));
    });
    work_ = std::move(work);
  } catch (const std::system_error&) {
    // no thread to spare: the operations connect on their own
  }
}

SecretStoreWarmUp::~SecretStoreWarmUp() {
  if (!work_) return;
  g_cancellable_cancel(work_->cancellable.get());
  work_->thread.join();
}

}  // namespace signin
