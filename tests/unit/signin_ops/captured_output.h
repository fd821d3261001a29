// Runs a callable with this process's standard output and standard error
// (file descriptors 1 and 2) sent to memory files, and hands back what it wrote.
#pragma once

#include <string>
#include <utility>

namespace signin_ops_test {

struct Output {
  std::string out;  // standard output
  std::string err;  // standard error
};

// Swaps fds 1 and 2 for memory files while it lives.
class OutputCapture {
 public:
  OutputCapture();
  ~OutputCapture();
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // Puts the real streams back and returns what was written in between.
  Output finish();

 private:
  int saved_[2] = {-1, -1};
  int files_[2] = {-1, -1};
};

// The result of `f()` and what it wrote.
template <class F>
auto capture_output(F&& f) {
  OutputCapture capture;
  auto result = std::forward<F>(f)();
  return std::pair{std::move(result), capture.finish()};
}

}  // namespace signin_ops_test
