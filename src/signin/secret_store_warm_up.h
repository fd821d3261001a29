// Connects to the secret store ahead of the first operation, on a thread of its
// own: while it is held, an operation finds the session bus already connected,
// and the client's classes set up, instead of doing both itself. The operations
// are unchanged (each still opens its own service object, under its own limit).
#pragma once

#include <memory>

namespace signin {

class SecretStoreWarmUp {
 public:
  // Begins connecting; without a thread to spare it does nothing. It gives up at
  // the store's operation limit, so that an operation waiting for the same bus
  // connection is held no longer than by a connection of its own.
  SecretStoreWarmUp();
  SecretStoreWarmUp(const SecretStoreWarmUp&) = delete;
  SecretStoreWarmUp& operator=(const SecretStoreWarmUp&) = delete;
  // Cuts short what is still under way, waits for the thread and lets the
  // connection go.
  ~SecretStoreWarmUp();

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

}  // namespace signin
