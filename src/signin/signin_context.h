// The inputs of one sign-in operation, built afresh for each one.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "signin/secret_store.h"
#include "signin/sso_client.h"

namespace signin {

struct SigninContext {
  SecretStoreSpec store;
  std::filesystem::path dir;
  std::chrono::nanoseconds lock_timeout;
  std::unique_ptr<SsoClient> http;
};

// The shared record's entry, `dir`, a 3 s lock time-out and a new HTTPS client.
SigninContext make_signin_context(std::filesystem::path dir);

}  // namespace signin
