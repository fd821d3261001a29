/*
 * Gathers an operation's inputs and lends one client to all its requests; http() takes no lock, so
 * threads must not race on its first call.
 */
#include "signin/signin_context.h"

#include <utility>

namespace signin {

SsoClient& SigninContext::http() {
  if (!http_) http_ = signin_http_client();
  return *http_;
}

SigninContext make_signin_context(std::filesystem::path dir) {
  SigninContext ctx;
  ctx.store = secret_store_spec();
  ctx.dir = std::move(dir);
  ctx.lock_timeout = std::chrono::seconds(3);
  return ctx;
}

}  // namespace signin
