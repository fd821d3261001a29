// The shared sign-in record, its rules and its JSON text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace signin {

struct SharedRecord {
  uint8_t v = 1;
  std::string user_id;
  std::string refresh_token;
  int64_t updated_at = 0;  // ms since the Unix epoch

  bool operator==(const SharedRecord&) const = default;
};

// Every byte is one of A-Z a-z 0-9 + - . / = _ ~ (true for the empty text).
bool valid_token_chars(std::string_view s);

// 1 to 64 bytes of A-Z a-z 0-9 _ -.
bool valid_user_id(std::string_view s);

// 16 to 4096 bytes, each passing valid_token_chars.
bool valid_refresh_token(std::string_view s);

// v is 1 and both texts keep their rules (updated_at is not tested).
bool valid_shared_record(const SharedRecord& r);

// A record with v 1 and updated_at = now_ms(), or none when either text breaks
// its rule.
std::optional<SharedRecord> new_shared_record(std::string_view user_id, std::string_view refresh_token);

// Compact JSON: {"v":1,"user_id":"...","refresh_token":"...","updated_at":N}.
// Empty when the texts cannot be written as JSON (not valid UTF-8).
std::string shared_record_to_json(const SharedRecord& r);

}  // namespace signin
