/*
 * Sends POSTs over a transport that the client owns and ties each answer to its request by a
 * serial number. A post raises the client's count and the answer keeps a copy;
 * SsoAnswer::current() compares the two before the transport is touched. An answer can thus read
 * or end its own request, but not a later one.
 */
#include "signin/sso_client.h"

#include <utility>
#include <variant>

#include "build_settings.h"
#include "signin/https_module.h"

namespace signin {
namespace {

constexpr HttpsSettings kSigninSettings{"TirsaDesktop-Signin/0.1.0", 4000, 8000};
constexpr HttpsSettings kDefaultSettings{nullptr, 0, 30000};

std::unique_ptr<HttpsTransport> make_transport() {
  const auto* make = std::get_if<MakeHttpsTransport>(&https_module());
  // A null transport still makes a working client: its post() returns none.
  if (make == nullptr) return nullptr;
  std::unique_ptr<HttpsTransport> transport((*make)(&kSigninSettings));
  if (!transport) transport.reset((*make)(&kDefaultSettings));
  return transport;
}

}  // namespace

std::string signin_base_url() { return std::string("https://") + build_settings::kPanelHost; }

SsoClient::SsoClient(std::unique_ptr<HttpsTransport> transport) : transport_(std::move(transport)) {}

SsoClient::~SsoClient() {
  // Ends whatever request is still open before the transport itself is destroyed.
  if (transport_) transport_->end_request();
}

std::optional<SsoAnswer> SsoClient::post(std::string_view path,
                                         const std::vector<std::string>& extra_headers,
                                         std::string_view body) {
  if (!transport_) return std::nullopt;
  // Raised before sending, so earlier answers turn stale even when this request then fails.
  ++serial_;
  // "Expect:" keeps the transport from waiting for a 100 answer before a long body.
  std::vector<std::string> headers = {"Accept: */*", "Content-Type: application/json", "Expect:"};
  headers.insert(headers.end(), extra_headers.begin(), extra_headers.end());
  const std::optional<long> status =
      transport_->post(signin_base_url() + std::string(path), headers, body);
  if (!status) return std::nullopt;
  return SsoAnswer(*this, serial_, *status);
}

// The source loses its client pointer, so its destructor cannot end the request that the new
// answer now carries.
SsoAnswer::SsoAnswer(SsoAnswer&& other) noexcept
    : client_(std::exchange(other.client_, nullptr)), serial_(other.serial_), status_(other.status_) {}

SsoAnswer::~SsoAnswer() {
  if (HttpsTransport* t = current()) t->end_request();
}

HttpsTransport* SsoAnswer::current() const {
  // With two posts made, the first answer holds 1 against the client's 2 and gets null: its
  // read_body() gives none and its destructor does nothing.
  if (client_ == nullptr || client_->serial_ != serial_) return nullptr;
  return client_->transport_.get();
}

std::optional<std::string> SsoAnswer::read_body() {
  HttpsTransport* t = current();
  if (t == nullptr) return std::nullopt;
  return t->read_body();
}

std::unique_ptr<SsoClient> signin_http_client() { return std::make_unique<SsoClient>(make_transport()); }

}  // namespace signin
