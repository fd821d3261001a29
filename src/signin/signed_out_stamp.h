// The sign-out stamp: "signed-out-at" in the sign-in directory holds the time of the
// last sign-out made by any shell, in ms since the Unix epoch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace signin {

// The longest stamp file that is read; a longer one holds no usable stamp.
inline constexpr size_t kMaxStampBytes = 1 << 20;

// The stored stamp, read whole; 0 when the file is missing, unreadable, not a
// regular file, longer than kMaxStampBytes, not valid UTF-8 or malformed. Under the
// rules of the write: 0 as well when `dir` is a symbolic link or not owned by this
// user, or the file is a link or another user's. Never fails.
int64_t read_signed_out_at(const std::filesystem::path& dir);

// Writes max(now_ms(), stored + 1) (the sum wraps) followed by "\n", through a
// draft file renamed over the stamp. Creates `dir` when missing; skips the write
// when `dir` is a symbolic link or not owned by this user. A stored file longer
// than kMaxStampBytes is left as it is, with a log line, since no value is sure to
// be larger than the one it may hold. Every other failure is ignored. Call it only
// while holding the device lock.
void write_signed_out_at(const std::filesystem::path& dir);

// The stamp text's value: White_Space-trimmed, an optional "+" or "-" and one or
// more decimal digits within int64; 0 for anything else, invalid UTF-8 included.
int64_t parse_signed_out_at(std::string_view text);

// The value the next write stores: max(now, stored + 1), the sum wrapping in
// two's complement.
int64_t next_signed_out_at(int64_t now, int64_t stored);

}  // namespace signin
