#include "test_network.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cstdlib>

#include "build_settings.h"

namespace signin::testing {

std::string outside_test_network() {
  // The runner's own variable comes first: outside it nothing is looked up.
  const char* workdir = std::getenv("E2E_WORKDIR");
  if (workdir == nullptr || *workdir == '\0') return "E2E_WORKDIR is not set";
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(build_settings::kPanelHost, "443", &hints, &found) != 0)
    return std::string(build_settings::kPanelHost) + " does not resolve";
  std::string why;
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    const bool loopback =
        (a->ai_family == AF_INET &&
         reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr == htonl(INADDR_LOOPBACK)) ||
        (a->ai_family == AF_INET6 &&
         IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr));
    if (!loopback) why = std::string(build_settings::kPanelHost) + " resolves beyond loopback";
  }
  freeaddrinfo(found);
  return why;
}

}  // namespace signin::testing
