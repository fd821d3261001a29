// Client of the mock platform's control API (reset, scripted answers, the
// requests it saw), over HTTPS to the panel host pinned to 127.0.0.1.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace signin::testing {

struct RecordedRequest {
  std::string method;
  std::string path;  // with the query
  std::vector<std::pair<std::string, std::string>> headers;  // in order
  std::string body;

  // Values of every header called `name` (case-insensitive).
  std::vector<std::string> header_values(std::string_view name) const;
};

class MockPlatform {
 public:
  // `ca_file`: the CA that signed the mock's certificate when the system does not
  // trust it; empty for the system's bundle.
  explicit MockPlatform(std::string ca_file = {}) : ca_file_(std::move(ca_file)) {}

  // Forgets requests and scripts. Fails the current test when the mock does not answer.
  void reset();
  // Queues `responses` (status, headers, body, delay_before_headers,
  // body_stall_after, stall_seconds, never_answer) for `path`.
  void script(const std::string& path, const nlohmann::json& responses);
  // The requests seen since the last reset, oldest first; only those to `path`
  // (without the query) when it is given.
  std::vector<RecordedRequest> requests(const std::string& path = "");

 private:
  std::optional<std::string> control(const char* method, const std::string& name,
                                     const std::string& payload);
  std::string ca_file_;
};

// A JSON answer of `status` with the compact text of `body`.
nlohmann::json json_answer(int status, const nlohmann::json& body);
// An answer whose body is `text` exactly.
nlohmann::json text_answer(int status, const std::string& text);

}  // namespace signin::testing
