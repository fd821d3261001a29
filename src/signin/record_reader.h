// Strict reader of the shared record's stored JSON text.
#pragma once

#include <optional>
#include <string_view>

#include "signin/shared_record.h"

namespace signin {

// How deeply containers may nest in the text, the record's own object or array
// included. Deeper skipped members make the text unreadable.
inline constexpr int kMaxRecordNesting = 64;

// The record in `text`, or none when the text breaks a rule:
// - optional JSON white space, one object or array, optional white space, nothing else;
// - object: "v", "user_id", "refresh_token" required, "updated_at" optional (0),
//   each at most once; members with other keys skipped whatever their value;
// - array: [v, user_id, refresh_token] or [v, user_id, refresh_token, updated_at];
// - "v" an integer 0..255, "updated_at" an int64 integer (no fraction, no exponent),
//   the two ids strings;
// - and then valid_shared_record().
// Pure; never throws.
std::optional<SharedRecord> parse_shared_record(std::string_view text);

}  // namespace signin
