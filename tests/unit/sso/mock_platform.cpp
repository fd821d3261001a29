/*
 * Drives the mock platform from tests through small HTTPS calls and turns its recorded traffic
 * into structs. Resetting, scripting and listing all pass through control(), which opens a new
 * curl handle for each call and reports a failed one as a test failure, not as an exception.
 * Recorded bodies arrive as base64 inside JSON and are decoded before a test sees them. The two
 * answer builders only make JSON objects for script() and send nothing.
 */
#include "mock_platform.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <strings.h>

#include <memory>

#include "build_settings.h"

namespace signin::testing {
namespace {

using nlohmann::json;

// libcurl may call this several times for one body, so it appends. Returning any other count than
// it was given would abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

}  // namespace

// One control call; the answer's body, or none after adding a test failure.
std::optional<std::string> MockPlatform::control(const char* method, const std::string& name,
                                                 const std::string& payload) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> h(curl_easy_init(), &curl_easy_cleanup);
  const std::string host = build_settings::kPanelHost;
  const std::string url = "https://" + host + "/__mock/" + name;
  // The pin replaces the DNS lookup only: the URL, the Host header and the certificate check still
  // use the panel host. libcurl keeps a pointer to this list and to the header list, so both must
  // live until the transfer ends.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> pin(
      curl_slist_append(nullptr, (host + ":443:127.0.0.1").c_str()), &curl_slist_free_all);
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(nullptr, "Content-Type: application/json"), &curl_slist_free_all);
  std::string body;
  curl_easy_setopt(h.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(h.get(), CURLOPT_RESOLVE, pin.get());
  curl_easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h.get(), CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(h.get(), CURLOPT_CUSTOMREQUEST, method);
  curl_easy_setopt(h.get(), CURLOPT_HTTPHEADER, headers.get());
  if (std::string_view(method) == "POST") {
    // The size has to be set before COPYPOSTFIELDS, which copies that many bytes; without it
    // libcurl would measure the text up to its first NUL.
    curl_easy_setopt(h.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(payload.size()));
    curl_easy_setopt(h.get(), CURLOPT_COPYPOSTFIELDS, payload.c_str());
  }
  if (!ca_file_.empty()) curl_easy_setopt(h.get(), CURLOPT_CAINFO, ca_file_.c_str());
  curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &body);
  const CURLcode rc = curl_easy_perform(h.get());
  long status = 0;
  curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &status);
  // The status stays 0 when no answer arrived. Integer division accepts 200 to 299.
  if (rc != CURLE_OK || status / 100 != 2) {
    ADD_FAILURE() << "mock control call " << method << " " << name << " failed: curl " << rc
                  << ", status " << status;
    return std::nullopt;
  }
  return body;
}

namespace {

std::string base64_decode(const std::string& in) {
  std::string out(in.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(in.data()),
                                static_cast<int>(in.size()));
  if (n < 0) return {};
  // EVP_DecodeBlock counts padding as decoded zero bytes, so they are cut off afterwards: "YQ=="
  // yields n = 3, has two "=" and leaves the single byte "a".
  size_t padding = 0;
  for (auto it = in.rbegin(); it != in.rend() && *it == '='; ++it) ++padding;
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

}  // namespace

std::vector<std::string> RecordedRequest::header_values(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : headers) {
    // The lengths are compared first, so "Accept" does not match "Accept-Encoding" and strncasecmp
    // stays inside the view, which need not end in NUL.
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0)
      values.push_back(value);
  }
  return values;
}

void MockPlatform::reset() { control("POST", "reset", ""); }

void MockPlatform::script(const std::string& path, const json& responses) {
  control("POST", "script", json{{"path", path}, {"responses", responses}}.dump());
}

std::vector<RecordedRequest> MockPlatform::requests(const std::string& path) {
  std::vector<RecordedRequest> seen;
  // An empty list can also mean that the call failed; the test has then already been marked as
  // failed.
  const std::optional<std::string> text = control("GET", "requests", "");
  if (!text) return seen;
  for (const json& record : json::parse(*text)) {
    RecordedRequest r;
    r.method = record.at("method");
    r.path = record.at("path");
    // Only the comparison ignores the query; the stored path keeps it. Without a "?" find() gives
    // npos and substr() takes the whole path.
    if (!path.empty() && r.path.substr(0, r.path.find('?')) != path) continue;
    for (const json& header : record.at("headers")) r.headers.emplace_back(header.at(0), header.at(1));
    r.body = base64_decode(record.at("body_b64"));
    seen.push_back(std::move(r));
  }
  return seen;
}

json json_answer(int status, const json& body) { return {{"status", status}, {"body", body}}; }

// Has the same shape as json_answer, but the body is a JSON string, so text that is not valid JSON
// can be scripted too.
json text_answer(int status, const std::string& text) { return {{"status", status}, {"body", text}}; }

}  // namespace signin::testing
