#include "captured_output.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace signin_ops_test {
namespace {

std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
    if (n <= 0) return text;
    text.append(buffer, static_cast<size_t>(n));
    offset += n;
  }
}

}  // namespace

OutputCapture::OutputCapture() {
  std::fflush(stdout);
  std::fflush(stderr);
  for (int i = 0; i < 2; ++i) {
    const int fd = i + 1;
    saved_[i] = ::dup(fd);
    files_[i] = ::memfd_create(fd == 1 ? "captured-stdout" : "captured-stderr", MFD_CLOEXEC);
    if (saved_[i] < 0 || files_[i] < 0 || ::dup2(files_[i], fd) < 0) std::abort();
  }
}

Output OutputCapture::finish() {
  Output output;
  if (saved_[0] < 0) return output;
  std::fflush(stdout);
  std::fflush(stderr);
  for (int i = 0; i < 2; ++i) {
    ::dup2(saved_[i], i + 1);
    ::close(saved_[i]);
    saved_[i] = -1;
    (i == 0 ? output.out : output.err) = read_all(files_[i]);
    ::close(files_[i]);
    files_[i] = -1;
  }
  return output;
}

OutputCapture::~OutputCapture() { finish(); }

}  // namespace signin_ops_test
