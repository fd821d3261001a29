#include "signin/signed_out_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>

#include "signin/clock.h"
#include "signin/owned_dir.h"
#include "signin/signin_log.h"
#include "text/unicode.h"

namespace signin {
namespace {

constexpr const char* kStampName = "signed-out-at";
// The new stamp is written here first and then renamed over the stamp, so that a
// reader never meets a half-written file and the stamp is always a file of ours.
constexpr const char* kStampDraftName = "signed-out-at.new";

// What the stamp file gives: its value (0 when there is no usable stamp), or
// that it is longer than kMaxStampBytes, so that its value is not known.
struct StampFile {
  int64_t value = 0;
  bool oversized = false;
};

// Reads the stamp in the directory `dir_fd`, which the caller has found to be
// ours. The file must be a regular file of this user, not a link.
StampFile read_stamp_in(int dir_fd) {
  // O_NONBLOCK so that a FIFO in place of the file cannot block the reader.
  UniqueFd fd(::openat(dir_fd, kStampName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return {};
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return {};

  std::string content;
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {};
    if (n == 0) break;
    content.append(buf, static_cast<size_t>(n));
    if (content.size() > kMaxStampBytes) return {0, true};
  }
  return {parse_signed_out_at(content), false};
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

int64_t parse_signed_out_at(std::string_view text) {
  if (!text::is_valid_utf8(text)) return 0;
  std::string_view s = text::trim_white_space(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  // Parse the digits with their sign so that the most negative value fits.
  std::string digits(negative ? "-" : "");
  digits.append(s);
  int64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
  return value;
}

int64_t next_signed_out_at(int64_t now, int64_t stored) {
  auto after = static_cast<int64_t>(static_cast<uint64_t>(stored) + 1u);
  return std::max(now, after);
}

int64_t read_signed_out_at(const std::filesystem::path& dir) {
  auto opened = open_owned_dir(dir);
  const auto* dir_fd = std::get_if<UniqueFd>(&opened);
  if (dir_fd == nullptr) return 0;
  return read_stamp_in(dir_fd->get()).value;
}

void write_signed_out_at(const std::filesystem::path& dir) {
  (void)create_signin_dir(dir);
  auto opened = open_owned_dir(dir);
  auto* dir_fd = std::get_if<UniqueFd>(&opened);
  if (dir_fd == nullptr) return;

  const StampFile stored = read_stamp_in(dir_fd->get());
  if (stored.oversized) {
    // Its value is unknown, so no value written now is sure to be larger.
    log_signin("sign-out stamp not written: signed-out-at is over " + std::to_string(kMaxStampBytes) +
               " bytes; remove it");
    return;
  }
  const int64_t value = next_signed_out_at(now_ms(), stored.value);
  UniqueFd fd(::openat(dir_fd->get(), kStampDraftName,
                       O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  if (!fd.valid()) return;
  struct stat st {};
  const bool written = ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
                       write_all(fd.get(), std::to_string(value) + "\n");
  fd.reset();
  if (!written || ::renameat(dir_fd->get(), kStampDraftName, dir_fd->get(), kStampName) != 0) {
    (void)::unlinkat(dir_fd->get(), kStampDraftName, 0);
  }
}

}  // namespace signin
