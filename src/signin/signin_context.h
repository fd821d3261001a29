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
  std::chrono::nanoseconds lock_timeout{};

  // The operation's own HTTPS client, made on first use, so that an operation
  // that ends before sending anything (no record, say) never loads the HTTPS
  // module. Without the module every call through it is Unavailable.
  SsoClient& http();

 private:
  std::unique_ptr<SsoClient> http_;
};

// The shared record's entry, `dir`, a 3 s lock time-out and an HTTPS client of its own.
SigninContext make_signin_context(std::filesystem::path dir);

}  // namespace signin
