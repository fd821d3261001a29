#include "signin/record_reader.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace signin {
namespace {

using json = nlohmann::json;

enum class Field { V, UserId, RefreshToken, UpdatedAt, Skipped };

// Collects the record from parser events. Only values directly inside the
// top-level container are looked at; anything deeper belongs to a skipped member.
// Returning false from an event stops the parse and makes the text unreadable.
class RecordHandler final : public nlohmann::json_sax<json> {
 public:
  std::optional<SharedRecord> record() const {
    if (!top_is_object_ && !top_is_array_) return std::nullopt;
    bool complete = seen_[static_cast<int>(Field::V)] && seen_[static_cast<int>(Field::UserId)] &&
                    seen_[static_cast<int>(Field::RefreshToken)];
    if (!complete) return std::nullopt;
    if (top_is_array_ && (elements_ < 3 || elements_ > 4)) return std::nullopt;
    return record_;
  }

  bool null() override { return scalar(); }
  bool boolean(bool) override { return scalar(); }
  bool number_float(number_float_t, const string_t&) override { return scalar(); }

  bool number_integer(number_integer_t n) override {
    if (skipping()) return true;
    switch (take_field()) {
      case Field::UpdatedAt:
        return set_updated_at(n);
      case Field::Skipped:
        return true;
      default:
        return false;  // a negative "v", or a number where a string belongs
    }
  }

  bool number_unsigned(number_unsigned_t n) override {
    if (skipping()) return true;
    switch (take_field()) {
      case Field::V:
        if (n > std::numeric_limits<uint8_t>::max()) return false;
        record_.v = static_cast<uint8_t>(n);
        return mark(Field::V);
      case Field::UpdatedAt:
        if (n > static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max())) return false;
        return set_updated_at(static_cast<int64_t>(n));
      case Field::Skipped:
        return true;
      default:
        return false;
    }
  }

  bool string(string_t& s) override {
    if (skipping()) return true;
    switch (take_field()) {
      case Field::UserId:
        record_.user_id = std::move(s);
        return mark(Field::UserId);
      case Field::RefreshToken:
        record_.refresh_token = std::move(s);
        return mark(Field::RefreshToken);
      case Field::Skipped:
        return true;
      default:
        return false;
    }
  }

  bool binary(binary_t&) override { return false; }  // never produced by the JSON format

  bool start_object(std::size_t) override { return open(/*object=*/true); }
  bool start_array(std::size_t) override { return open(/*object=*/false); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& k) override {
    if (depth_ != 1) return true;
    if (k == "v")
      pending_ = Field::V;
    else if (k == "user_id")
      pending_ = Field::UserId;
    else if (k == "refresh_token")
      pending_ = Field::RefreshToken;
    else if (k == "updated_at")
      pending_ = Field::UpdatedAt;
    else
      pending_ = Field::Skipped;
    // A second member with a known key is refused before its value is read.
    return pending_ == Field::Skipped || !seen_[static_cast<int>(pending_)];
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // True while inside a member that is being skipped.
  bool skipping() const { return depth_ > 1; }

  // The field that the value now arriving at depth 1 belongs to.
  Field take_field() {
    if (top_is_object_) return pending_;
    switch (elements_++) {
      case 0:
        return Field::V;
      case 1:
        return Field::UserId;
      case 2:
        return Field::RefreshToken;
      case 3:
        return Field::UpdatedAt;
      default:
        return Field::Skipped;  // counted, and refused by record()
    }
  }

  // null, true, false or a number with a fraction or exponent.
  bool scalar() {
    if (depth_ == 0) return false;  // the text must be an object or an array
    if (skipping()) return true;
    return take_field() == Field::Skipped;
  }

  bool set_updated_at(int64_t n) {
    record_.updated_at = n;
    return mark(Field::UpdatedAt);
  }

  bool mark(Field f) {
    seen_[static_cast<int>(f)] = true;
    return true;
  }

  bool open(bool object) {
    if (depth_ >= kMaxRecordNesting) return false;
    if (depth_ == 0) {
      (object ? top_is_object_ : top_is_array_) = true;
    } else if (depth_ == 1 && take_field() != Field::Skipped) {
      return false;  // a container where a field's value belongs
    }
    ++depth_;
    return true;
  }

  bool close() {
    --depth_;
    return true;
  }

  SharedRecord record_{0, {}, {}, 0};
  bool seen_[4] = {false, false, false, false};
  Field pending_ = Field::Skipped;
  bool top_is_object_ = false;
  bool top_is_array_ = false;
  int depth_ = 0;
  int elements_ = 0;
};

}  // namespace

std::optional<SharedRecord> parse_shared_record(std::string_view text) {
  // The parser would pass over a byte-order mark; it is not JSON white space.
  if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  RecordHandler handler;
  try {
    if (!json::sax_parse(text.begin(), text.end(), &handler, json::input_format_t::json,
                         /*strict=*/true, /*ignore_comments=*/false)) {
      return std::nullopt;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  std::optional<SharedRecord> record = handler.record();
  if (!record || !valid_shared_record(*record)) return std::nullopt;
  return record;
}

}  // namespace signin
