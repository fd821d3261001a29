// The HTTPS transport under the single-sign-on client: one connection's worth of
// request state, one request at a time. Its implementation (libcurl over OpenSSL)
// lives in a module of its own that the program loads the first time a sign-in
// call needs HTTPS, so that a start-up that sends nothing maps no TLS library.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace signin {

struct HttpsSettings {
  const char* user_agent;   // null: no User-Agent header
  long connect_timeout_ms;  // 0: the transport's own connect time-out
  long request_timeout_ms;  // to status and headers; again for the body
};

class HttpsTransport {
 public:
  virtual ~HttpsTransport() = default;

  // Ends any request in flight, then POSTs `body` to `url` with `headers` (full
  // "Name: value" lines). The answer's status once its status and headers have
  // arrived; none when the request cannot be sent or they have not arrived within
  // the request time-out.
  virtual std::optional<long> post(const std::string& url, const std::vector<std::string>& headers,
                                   std::string_view body) = 0;

  // The whole body of the answer in flight, read within the request time-out
  // from now; none on a read error, a body over 1 MiB or a read that takes too
  // long. The request has ended afterwards.
  virtual std::optional<std::string> read_body() = 0;

  // Ends the request in flight, if any, and forgets its header lines.
  virtual void end_request() = 0;
};

// The module's file name, and the one function it exports: a new transport with
// these settings, or null when none can be built.
inline constexpr const char* kHttpsModuleFile = "tirsa-alerts-https.so";
inline constexpr const char* kMakeHttpsTransportSymbol = "tirsa_make_https_transport";
using MakeHttpsTransport = HttpsTransport* (*)(const HttpsSettings* settings);

}  // namespace signin
