#include "signin/sso_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "build_settings.h"

namespace signin {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Longer bodies are refused as unreadable: every reply of the server is a few
// hundred bytes.
constexpr std::size_t kMaxBodyBytes = 1 << 20;
constexpr milliseconds kPollInterval{50};

struct HttpSettings {
  const char* user_agent;             // none: libcurl sends no User-Agent
  std::optional<milliseconds> connect_timeout;  // none: libcurl's own
  milliseconds request_timeout;       // to status and headers; again for the body
};

constexpr HttpSettings kSigninSettings{"TirsaDesktop-Signin/0.1.0", milliseconds{4000},
                                       milliseconds{8000}};
constexpr HttpSettings kDefaultSettings{nullptr, std::nullopt, milliseconds{30000}};

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_sslset(CURLSSLBACKEND_OPENSSL, nullptr, nullptr);
    curl_global_init(CURL_GLOBAL_DEFAULT);
  });
}

struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter {
  void operator()(CURLM* h) const { curl_multi_cleanup(h); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

std::string signin_base_url() { return std::string("https://") + build_settings::kPanelHost; }

struct SsoTransfer {
  std::unique_ptr<CURL, EasyDeleter> easy;
  std::unique_ptr<CURLM, MultiDeleter> multi;
  milliseconds request_timeout{};

  // State of the request in flight.
  std::unique_ptr<curl_slist, HeaderListDeleter> headers;
  std::string body;
  bool attached = false;
  bool headers_done = false;
  bool body_too_large = false;
  bool finished = false;
  CURLcode result = CURLE_OK;
  unsigned serial = 0;  // counts requests, so that a stale answer leaves a newer one alone

  // Ends the request in flight, if any, and drops its header lines (one may carry
  // a bearer token).
  void detach() {
    if (attached) curl_multi_remove_handle(multi.get(), easy.get());
    attached = false;
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, nullptr);
    headers.reset();
  }

  // Drives the transfer until `done()` holds or the transfer has ended. False when
  // `deadline` passed first.
  template <typename Done>
  bool run_until(Clock::time_point deadline, Done done) {
    for (;;) {
      int running = 0;
      if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
        finished = true;
        result = CURLE_FAILED_INIT;
      }
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
        if (msg->msg == CURLMSG_DONE) {
          finished = true;
          result = msg->data.result;
        }
      }
      if (done() || finished) return true;
      const auto now = Clock::now();
      if (now >= deadline) return false;
      const auto wait = std::min<Clock::duration>(kPollInterval, deadline - now);
      const auto wait_ms = std::chrono::ceil<milliseconds>(wait).count();
      curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(std::max<long long>(wait_ms, 1)),
                      nullptr);
    }
  }

  static size_t on_header(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<SsoTransfer*>(self);
    const std::string_view line(data, size * count);
    if (line == "\r\n" || line == "\n") {
      long status = 0;
      curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
      if (status >= 200) t.headers_done = true;  // 1xx answers are followed by the real one
    }
    return size * count;
  }

  static size_t on_body(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<SsoTransfer*>(self);
    const size_t n = size * count;
    if (t.body.size() + n > kMaxBodyBytes) {
      t.body_too_large = true;
      return 0;  // aborts the transfer
    }
    t.body.append(data, n);
    return n;
  }
};

namespace {

std::unique_ptr<SsoTransfer> build_transfer(const HttpSettings& settings) {
  auto t = std::make_unique<SsoTransfer>();
  t->easy.reset(curl_easy_init());
  t->multi.reset(curl_multi_init());
  if (!t->easy || !t->multi) return nullptr;
  t->request_timeout = settings.request_timeout;
  CURL* h = t->easy.get();
  bool ok = curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &SsoTransfer::on_header) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_HEADERDATA, t.get()) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &SsoTransfer::on_body) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_WRITEDATA, t.get()) == CURLE_OK;
  if (ok && settings.user_agent != nullptr)
    ok = curl_easy_setopt(h, CURLOPT_USERAGENT, settings.user_agent) == CURLE_OK;
  if (ok && settings.connect_timeout)
    ok = curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                          static_cast<long>(settings.connect_timeout->count())) == CURLE_OK;
  if (!ok) return nullptr;
  return t;
}

}  // namespace

SsoClient::SsoClient(std::unique_ptr<SsoTransfer> transfer) : transfer_(std::move(transfer)) {}

SsoClient::~SsoClient() { transfer_->detach(); }

std::optional<SsoAnswer> SsoClient::post(std::string_view path,
                                         const std::vector<std::string>& extra_headers,
                                         std::string_view body) {
  SsoTransfer& t = *transfer_;
  t.detach();
  ++t.serial;
  t.body.clear();
  t.headers_done = t.body_too_large = t.finished = false;
  t.result = CURLE_OK;

  // "Expect:" keeps libcurl from waiting for a 100 answer before a long body.
  curl_slist* list = nullptr;
  for (const char* fixed : {"Accept: */*", "Content-Type: application/json", "Expect:"}) {
    curl_slist* grown = curl_slist_append(list, fixed);
    if (grown == nullptr) {
      curl_slist_free_all(list);
      return std::nullopt;
    }
    list = grown;
  }
  for (const std::string& header : extra_headers) {
    curl_slist* grown = curl_slist_append(list, header.c_str());
    if (grown == nullptr) {
      curl_slist_free_all(list);
      return std::nullopt;
    }
    list = grown;
  }
  t.headers.reset(list);

  const std::string url = signin_base_url() + std::string(path);
  CURL* h = t.easy.get();
  const bool ok =
      curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_HTTPHEADER, t.headers.get()) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, body.data()) == CURLE_OK &&
      curl_multi_add_handle(t.multi.get(), h) == CURLM_OK;
  if (!ok) return std::nullopt;
  t.attached = true;

  const auto deadline = Clock::now() + t.request_timeout;
  if (!t.run_until(deadline, [&] { return t.headers_done; }) || !t.headers_done) {
    t.detach();
    return std::nullopt;
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  return SsoAnswer(*this, t.serial, status);
}

SsoAnswer::SsoAnswer(SsoAnswer&& other) noexcept
    : client_(std::exchange(other.client_, nullptr)), serial_(other.serial_), status_(other.status_) {}

SsoAnswer::~SsoAnswer() {
  if (SsoTransfer* t = current()) t->detach();
}

SsoTransfer* SsoAnswer::current() const {
  if (client_ == nullptr || client_->transfer_->serial != serial_) return nullptr;
  return client_->transfer_.get();
}

std::optional<std::string> SsoAnswer::read_body() {
  SsoTransfer* current_transfer = current();
  if (current_transfer == nullptr || !current_transfer->attached) return std::nullopt;
  SsoTransfer& t = *current_transfer;
  const auto deadline = Clock::now() + t.request_timeout;
  const bool ended = t.run_until(deadline, [] { return false; });
  t.detach();
  if (!ended || t.result != CURLE_OK || t.body_too_large) return std::nullopt;
  return std::move(t.body);
}

std::unique_ptr<SsoClient> signin_http_client() {
  init_curl_once();
  auto transfer = build_transfer(kSigninSettings);
  if (!transfer) transfer = build_transfer(kDefaultSettings);
  if (!transfer) throw std::runtime_error("the sign-in HTTPS client cannot be built");
  return std::make_unique<SsoClient>(std::move(transfer));
}

}  // namespace signin
