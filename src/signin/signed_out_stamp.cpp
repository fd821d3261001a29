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
#include "text/unicode.h"

namespace signin {
namespace {

constexpr const char* kStampName = "signed-out-at";
// A stamp is a few dozen bytes; anything much larger is not one.
constexpr size_t kMaxStampBytes = 4096;

// Reads the stamp file in the directory `dir_fd` (AT_FDCWD with a path works too).
int64_t read_stamp_at(int dir_fd, const char* name) {
  // O_NONBLOCK so that a FIFO in place of the file cannot block the reader.
  UniqueFd fd(::openat(dir_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return 0;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;

  std::string content;
  char buf[512];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return 0;
    if (n == 0) break;
    content.append(buf, static_cast<size_t>(n));
    if (content.size() > kMaxStampBytes) return 0;
  }
  return parse_signed_out_at(content);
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
  std::string digits = negative ? "-" + std::string(s) : std::string(s);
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
  return read_stamp_at(AT_FDCWD, (dir / kStampName).c_str());
}

void write_signed_out_at(const std::filesystem::path& dir) {
  (void)create_signin_dir(dir);
  auto opened = open_owned_dir(dir);
  auto* dir_fd = std::get_if<UniqueFd>(&opened);
  if (dir_fd == nullptr) return;

  int64_t value = next_signed_out_at(now_ms(), read_stamp_at(dir_fd->get(), kStampName));
  UniqueFd fd(::openat(dir_fd->get(), kStampName,
                       O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  if (!fd.valid()) return;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  (void)write_all(fd.get(), std::to_string(value) + "\n");
}

}  // namespace signin
