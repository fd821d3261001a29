// The HTTPS transport of the sign-in calls, built as a module of its own: one
// libcurl easy handle over OpenSSL, driven by a multi handle so that the wait for
// an answer's status and headers and the read of its body each have their own
// deadline.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <type_traits>

#include "signin/https_transport.h"

namespace signin {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Longer bodies are refused as unreadable: every reply of the server is a few
// hundred bytes.
constexpr std::size_t kMaxBodyBytes = 1 << 20;
// Caps one wait in run_until, so the deadline is looked at again after about 50 ms even when the
// connection stays silent.
constexpr milliseconds kPollInterval{50};

// libcurl's global set-up has to come before the first easy handle, and the TLS backend can be
// chosen only before curl_global_init, hence the order inside. Threads that arrive together wait
// in call_once until the set-up is complete.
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

class CurlTransport final : public HttpsTransport {
 public:
  // False when a handle or a setting cannot be made.
  bool init(const HttpsSettings& settings);
  // The destructor body runs before the members are destroyed, so the easy handle leaves the multi
  // handle while both still exist.
  ~CurlTransport() override { end_request(); }

  std::optional<long> post(const std::string& url, const std::vector<std::string>& headers,
                           std::string_view body) override;
  std::optional<std::string> read_body() override;
  void end_request() override;

 private:
  // Drives the transfer until `done()` holds or the transfer has ended. False when
  // `deadline` passed first.
  template <typename Done>
  bool run_until(Clock::time_point deadline, Done done);

  static size_t on_header(char* data, size_t size, size_t count, void* self);
  static size_t on_body(char* data, size_t size, size_t count, void* self);

  std::unique_ptr<CURL, EasyDeleter> easy_;
  std::unique_ptr<CURLM, MultiDeleter> multi_;
  milliseconds request_timeout_{};

  // State of the request in flight.
  std::unique_ptr<curl_slist, HeaderListDeleter> headers_;
  std::string body_;
  // True while the easy handle sits in the multi handle: set by post, cleared by end_request.
  // read_body refuses to run without it.
  bool attached_ = false;
  // Set by on_header at the blank line that closes the final answer's headers; this is what post
  // waits for.
  bool headers_done_ = false;
  bool body_too_large_ = false;
  // The transfer is over, well or badly; result_ tells which and means nothing before that.
  bool finished_ = false;
  CURLcode result_ = CURLE_OK;
};

// Settings made here stay on the easy handle for every later request. libcurl is given `this` as
// callback data, so the object must keep its address from here on.
bool CurlTransport::init(const HttpsSettings& settings) {
  easy_.reset(curl_easy_init());
  multi_.reset(curl_multi_init());
  if (!easy_ || !multi_) return false;
  request_timeout_ = milliseconds(settings.request_timeout_ms);
  CURL* h = easy_.get();
  // NOSIGNAL keeps libcurl from using signals for time-outs, which would disturb a program with
  // threads. With redirects off, a 3xx comes back from post as a plain status and the request
  // headers go to no second address. CONNECT headers are suppressed because on_header would
  // otherwise take the blank line of a proxy's reply for the end of an answer's headers.
  bool ok = curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlTransport::on_header) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_HEADERDATA, this) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlTransport::on_body) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_WRITEDATA, this) == CURLE_OK;
  if (ok && settings.user_agent != nullptr)
    ok = curl_easy_setopt(h, CURLOPT_USERAGENT, settings.user_agent) == CURLE_OK;
  if (ok && settings.connect_timeout_ms > 0)
    ok = curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, settings.connect_timeout_ms) == CURLE_OK;
  return ok;
}

// The order matters: libcurl keeps a bare pointer to the header list, so the handle is detached
// and the option cleared before the list is freed. Calling it again is harmless. body_ and result_
// are left alone, because read_body looks at them afterwards.
void CurlTransport::end_request() {
  if (attached_) curl_multi_remove_handle(multi_.get(), easy_.get());
  attached_ = false;
  curl_easy_setopt(easy_.get(), CURLOPT_HTTPHEADER, nullptr);
  headers_.reset();  // one line may carry a bearer token
}

// True does not mean that `done()` held: a transfer that failed early also returns true, so
// callers check headers_done_ or result_ themselves. Progress is tested before the clock, so an
// answer that arrives in the last round still counts although the deadline has just passed.
template <typename Done>
bool CurlTransport::run_until(Clock::time_point deadline, Done done) {
  for (;;) {
    int running = 0;
    // A failure of the multi handle itself yields no message, so it is recorded as a finished
    // transfer with an error; otherwise the loop would go on until the deadline.
    if (curl_multi_perform(multi_.get(), &running) != CURLM_OK) {
      finished_ = true;
      result_ = CURLE_FAILED_INIT;
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_.get(), &left)) {
      if (msg->msg == CURLMSG_DONE) {
        finished_ = true;
        result_ = msg->data.result;
      }
    }
    if (done() || finished_) return true;
    const auto now = Clock::now();
    if (now >= deadline) return false;
    const auto wait = std::min<Clock::duration>(kPollInterval, deadline - now);
    // Rounded up to whole milliseconds: with 0.4 ms left, rounding down would give a wait of 0 and
    // a busy loop, while this waits 1 ms. With 20.3 ms left it waits 21 ms.
    const auto wait_ms = std::chrono::ceil<milliseconds>(wait).count();
    curl_multi_poll(multi_.get(), nullptr, 0, static_cast<int>(std::max<long long>(wait_ms, 1)), nullptr);
  }
}

// libcurl passes one header line per call, and a blank line closes a block. For a 100 followed by
// a 200, the first blank line changes nothing and the second sets headers_done_.
size_t CurlTransport::on_header(char* data, size_t size, size_t count, void* self) {
  auto& t = *static_cast<CurlTransport*>(self);
  const std::string_view line(data, size * count);
  if (line == "\r\n" || line == "\n") {
    long status = 0;
    curl_easy_getinfo(t.easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200) t.headers_done_ = true;  // 1xx answers are followed by the real one
  }
  return size * count;
}

// May already run during post, when body bytes arrive together with the headers; they wait in
// body_ for read_body. With 1,048,570 bytes held, 6 more reach the limit exactly and are kept,
// while 7 are refused.
size_t CurlTransport::on_body(char* data, size_t size, size_t count, void* self) {
  auto& t = *static_cast<CurlTransport*>(self);
  const size_t n = size * count;
  if (t.body_.size() + n > kMaxBodyBytes) {
    t.body_too_large_ = true;
    return 0;  // aborts the transfer
  }
  t.body_.append(data, n);
  return n;
}

std::optional<long> CurlTransport::post(const std::string& url, const std::vector<std::string>& headers,
                                        std::string_view body) {
  end_request();
  body_.clear();
  headers_done_ = body_too_large_ = finished_ = false;
  result_ = CURLE_OK;

  curl_slist* list = nullptr;
  for (const std::string& header : headers) {
    // On failure curl_slist_append returns null and leaves the old list as it was, so the lines
    // gathered so far must be freed here.
    curl_slist* grown = curl_slist_append(list, header.c_str());
    if (grown == nullptr) {
      curl_slist_free_all(list);
      return std::nullopt;
    }
    list = grown;
  }
  headers_.reset(list);

  CURL* h = easy_.get();
  // The size is set before COPYPOSTFIELDS, which copies that many bytes at once; without it
  // libcurl would look for a terminating null, which a string_view need not have. The header list
  // is not copied, so headers_ has to own it until end_request.
  const bool ok =
      curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers_.get()) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, body.data()) == CURLE_OK &&
      curl_multi_add_handle(multi_.get(), h) == CURLM_OK;
  if (!ok) return std::nullopt;
  attached_ = true;

  const auto deadline = Clock::now() + request_timeout_;
  // The second test catches a transfer that ended before any final headers, such as a refused
  // connection. An HTTP error such as 404 is no failure here and is returned as its status.
  if (!run_until(deadline, [&] { return headers_done_; }) || !headers_done_) {
    end_request();
    return std::nullopt;
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

std::optional<std::string> CurlTransport::read_body() {
  if (!attached_) return std::nullopt;
  const auto deadline = Clock::now() + request_timeout_;
  // The predicate never holds, so the wait stops at the end of the transfer or at the deadline. If
  // the transfer already finished during post, the first round returns.
  const bool ended = run_until(deadline, [] { return false; });
  end_request();
  if (!ended || result_ != CURLE_OK || body_too_large_) return std::nullopt;
  return std::move(body_);
}

}  // namespace
}  // namespace signin

// C linkage keeps the name unmangled, so that dlsym finds it. The caller owns the returned
// transport and gets null for null settings or a failed init.
extern "C" __attribute__((visibility("default"))) signin::HttpsTransport* tirsa_make_https_transport(
    const signin::HttpsSettings* settings) {
  signin::init_curl_once();
  auto transport = std::make_unique<signin::CurlTransport>();
  if (settings == nullptr || !transport->init(*settings)) return nullptr;
  return transport.release();
}

// The loader casts the address from dlsym without any type check, so a mismatch has to be caught
// here.
static_assert(std::is_same_v<decltype(&tirsa_make_https_transport), signin::MakeHttpsTransport>,
              "the exported maker must have the type that the loader looks up");
