/*
 * Swaps fd 2 for a pipe filled to the brim, so a thread that logs stays blocked until a reader
 * empties it. A test starts its thread after construction, waits for the block, looks around, then
 * drains before joining that thread. The reader thread alone appends to received_, which finish
 * reads after joining it.
 */
#include "stalled_stderr.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace signin_ops_test {

StalledStderr::StalledStderr() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
  read_end_ = fds[0];
  // Fill the pipe to the last byte without blocking, then make writes block.
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  const char block[4096] = {};
  // Whole blocks go in first, then single bytes for any room left, and filler_ counts both: 16
  // blocks in a 65536-byte pipe make 65536.
  for (size_t size : {sizeof block, size_t{1}}) {
    while (::write(fds[1], block, size) == static_cast<ssize_t>(size)) filler_ += size;
  }
  ::fcntl(fds[1], F_SETFL, 0);
  std::fflush(stderr);
  saved_ = ::dup(STDERR_FILENO);
  if (saved_ < 0 || ::dup2(fds[1], STDERR_FILENO) < 0) std::abort();
  ::close(fds[1]);
}

bool StalledStderr::wait_for_write(pid_t tid) {
  const std::string path = "/proc/self/task/" + std::to_string(tid) + "/syscall";
  // The kernel lists the call number, then its arguments in hex; the closing space keeps 0x2 from
  // matching 0x20.
  const std::string blocked = std::to_string(SYS_write) + " 0x2 ";
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < give_up) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    if (line.rfind(blocked, 0) == 0) return true;
    ::usleep(2000);
  }
  return false;
}

void StalledStderr::drain() {
  if (reader_.joinable()) return;
  reader_ = std::thread([this] {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(read_end_, buffer, sizeof buffer)) > 0) received_.append(buffer, static_cast<size_t>(n));
  });
}

std::string StalledStderr::finish() {
  // A second call, as from the destructor after an explicit finish, finds saved_ cleared and
  // touches no descriptor.
  if (saved_ < 0) return received_.substr(std::min(filler_, received_.size()));
  drain();
  ::dup2(saved_, STDERR_FILENO);  // closes the last write end: the reader sees the end
  ::close(saved_);
  saved_ = -1;
  reader_.join();
  ::close(read_end_);
  read_end_ = -1;
  return received_.substr(std::min(filler_, received_.size()));
}

StalledStderr::~StalledStderr() { finish(); }

}  // namespace signin_ops_test
