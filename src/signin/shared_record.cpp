#include "signin/shared_record.h"

#include <nlohmann/json.hpp>

#include "signin/clock.h"

namespace signin {
namespace {

bool is_alnum(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A JSON string literal of `s`; throws for text that is not valid UTF-8.
std::string json_string(const std::string& s) { return nlohmann::json(s).dump(); }

}  // namespace

bool valid_token_chars(std::string_view s) {
  for (unsigned char c : s) {
    if (!is_alnum(c) && std::string_view("+-./=_~").find(static_cast<char>(c)) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

bool valid_user_id(std::string_view s) {
  if (s.empty() || s.size() > 64) return false;
  for (unsigned char c : s) {
    if (!is_alnum(c) && c != '_' && c != '-') return false;
  }
  return true;
}

bool valid_refresh_token(std::string_view s) {
  return s.size() >= 16 && s.size() <= 4096 && valid_token_chars(s);
}

bool valid_shared_record(const SharedRecord& r) {
  return r.v == 1 && valid_user_id(r.user_id) && valid_refresh_token(r.refresh_token);
}

std::optional<SharedRecord> new_shared_record(std::string_view user_id, std::string_view refresh_token) {
  if (!valid_user_id(user_id) || !valid_refresh_token(refresh_token)) return std::nullopt;
  return SharedRecord{1, std::string(user_id), std::string(refresh_token), now_ms()};
}

std::string shared_record_to_json(const SharedRecord& r) {
  try {
    return "{\"v\":" + std::to_string(r.v) + ",\"user_id\":" + json_string(r.user_id) +
           ",\"refresh_token\":" + json_string(r.refresh_token) +
           ",\"updated_at\":" + std::to_string(r.updated_at) + "}";
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace signin
