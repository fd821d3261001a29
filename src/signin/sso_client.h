// The HTTPS client of the single-sign-on calls: the sign-in settings over the
// transport of the HTTPS module, which is loaded the first time a client is made.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "signin/https_transport.h"

namespace signin {

// The failure of a single-sign-on call.
enum class SsoError {
  Unauthorized,  // status 401 or 403
  Unavailable,   // not sent, no answer in time, or a status that is neither 2xx nor 401/403
  BadResponse,   // a 2xx answer whose body is unreadable, not JSON, or lacks what the call needs
};

// The platform's application server: "https://" + the panel host, no trailing "/".
std::string signin_base_url();

class SsoClient;

// An answer whose status and headers have arrived. The body is read only on
// request; dropping the answer aborts its transfer. Must not outlive its client.
class SsoAnswer {
 public:
  SsoAnswer(SsoAnswer&& other) noexcept;
  SsoAnswer& operator=(SsoAnswer&&) = delete;
  SsoAnswer(const SsoAnswer&) = delete;
  SsoAnswer& operator=(const SsoAnswer&) = delete;
  ~SsoAnswer();

  long status() const { return status_; }

  // The whole body, or none on a read error, a body larger than the client
  // accepts, or when it has not ended within the client's request time-out from
  // the start of this read.
  std::optional<std::string> read_body();

 private:
  friend class SsoClient;
  SsoAnswer(SsoClient& client, unsigned serial, long status)
      : client_(&client), serial_(serial), status_(status) {}
  // The client's transport while it still carries this answer's request.
  HttpsTransport* current() const;

  SsoClient* client_;
  unsigned serial_;
  long status_;
};

class SsoClient {
 public:
  // Without a transport (the HTTPS module could not be loaded) no request is
  // ever sent: every call is Unavailable.
  explicit SsoClient(std::unique_ptr<HttpsTransport> transport);
  SsoClient(const SsoClient&) = delete;
  SsoClient& operator=(const SsoClient&) = delete;
  ~SsoClient();

  // POSTs `body` to signin_base_url() + `path` with the client's headers (Accept,
  // Content-Type "application/json") and `extra_headers` (full "Name: value"
  // lines, which the caller has checked). None when the request cannot be sent or
  // its status and headers have not arrived within the request time-out.
  std::optional<SsoAnswer> post(std::string_view path, const std::vector<std::string>& extra_headers,
                                std::string_view body);

 private:
  friend class SsoAnswer;
  std::unique_ptr<HttpsTransport> transport_;
  unsigned serial_ = 0;  // counts requests, so that a stale answer leaves a newer one alone
};

// A new client: connect time-out 4 s, request time-out 8 s, User-Agent
// "TirsaDesktop-Signin/0.1.0". When that cannot be built, a client with the
// transport's defaults and a 30 s request time-out. When not even that can be
// built, or the HTTPS module cannot be loaded, a client that sends nothing, so
// that every call is Unavailable ("unavailable" to the page). Never fails.
std::unique_ptr<SsoClient> signin_http_client();

}  // namespace signin
