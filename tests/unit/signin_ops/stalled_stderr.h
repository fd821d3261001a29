// Standard error as a pipe that is already full, so that the first write to it
// blocks. While a thread is blocked there, a test can look at what that thread
// has (or has not yet) done before writing.
#pragma once

#include <sys/types.h>

#include <string>
#include <thread>

namespace signin_ops_test {

class StalledStderr {
 public:
  StalledStderr();   // fd 2 is the full pipe from here on
  ~StalledStderr();  // puts the real fd 2 back
  StalledStderr(const StalledStderr&) = delete;
  StalledStderr& operator=(const StalledStderr&) = delete;

  // Waits until thread `tid` of this process is blocked writing to fd 2; false
  // when it has not got there after a generous bound.
  static bool wait_for_write(pid_t tid);

  // Starts emptying the pipe, so that blocked writers go on.
  void drain();
  // Puts the real fd 2 back and returns what was written after the filling.
  std::string finish();

 private:
  int saved_ = -1;
  int read_end_ = -1;
  size_t filler_ = 0;
  std::string received_;
  std::thread reader_;
};

}  // namespace signin_ops_test
