#include "signin/signin_context.h"

#include <utility>

namespace signin {

SigninContext make_signin_context(std::filesystem::path dir) {
  return SigninContext{secret_store_spec(), std::move(dir), std::chrono::seconds(3),
                       signin_http_client()};
}

}  // namespace signin
