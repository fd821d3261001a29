/*
 * Makes random key text, or an error naming both failures. getrandom fills the raw buffer, and
 * /dev/urandom is read only when that fails. Either reader succeeds only with a full buffer, so
 * the hex step never sees a partly filled one.
 */
#include "shell/page_bridge_key.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace shell {
namespace {

constexpr std::size_t kKeyBytes = 32;

bool read_getrandom(std::array<unsigned char, kKeyBytes>& out, int& err) {
  std::size_t got = 0;
  while (got < out.size()) {
    // May return fewer bytes than asked or be interrupted by a signal, hence the loop.
    ssize_t n = getrandom(out.data() + got, out.size() - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool read_urandom(std::array<unsigned char, kKeyBytes>& out, int& err) {
  std::FILE* f = std::fopen("/dev/urandom", "rbe");
  if (!f) {
    err = errno;
    return false;
  }
  std::size_t got = std::fread(out.data(), 1, out.size(), f);
  // A short read without a stream error leaves no errno to report, so EIO is used.
  err = got == out.size() ? 0 : (std::ferror(f) ? errno : EIO);
  std::fclose(f);
  return got == out.size();
}

}  // namespace

std::variant<std::string, KeyError> make_page_bridge_key() {
  std::array<unsigned char, kKeyBytes> raw{};
  int err = 0;
  if (!read_getrandom(raw, err)) {
    // Kept because the second reader overwrites err.
    int first = err;
    if (!read_urandom(raw, err)) {
      return KeyError{std::string("cannot make the page bridge key: the system's random source cannot be read (") +
                      std::strerror(first) + "; /dev/urandom: " + std::strerror(err) + ")"};
    }
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  key.reserve(kKeyBytes * 2);
  for (unsigned char b : raw) {
    // High half first: 0x3f becomes "3f".
    key.push_back(kHex[b >> 4]);
    key.push_back(kHex[b & 0xF]);
  }
  return key;
}

}  // namespace shell
