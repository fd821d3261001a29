// The HTTPS client of the single-sign-on calls: one libcurl easy handle with the
// sign-in settings, driven by a multi handle so that the wait for an answer's
// status and headers and the read of its body each have their own deadline.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
struct SsoTransfer;  // the libcurl handles and the state of the request in flight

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
  // The client's transfer while it still carries this answer's request.
  SsoTransfer* current() const;

  SsoClient* client_;
  unsigned serial_;
  long status_;
};

class SsoClient {
 public:
  explicit SsoClient(std::unique_ptr<SsoTransfer> transfer);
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
  std::unique_ptr<SsoTransfer> transfer_;
};

// A new client: connect time-out 4 s, request time-out 8 s, User-Agent
// "TirsaDesktop-Signin/0.1.0". When that cannot be built, a client with libcurl's
// defaults and a 30 s request time-out. Throws std::runtime_error when not even
// that can be built.
std::unique_ptr<SsoClient> signin_http_client();

}  // namespace signin
