// The last sign-out stamp that this process has acted on, or taken as already
// known. The start-up hand-off and the page's forget_here set it to the stamp they
// read; the sign-out watch raises it when it acts on a newer stamp.
#pragma once

#include <atomic>
#include <cstdint>

namespace signin {

class SignedOutMark {
 public:
  // Replaces the mark with `stamp` (the old value is dropped).
  void set(int64_t stamp) { value_.exchange(stamp); }

  // Raises the mark to `stamp` when it is strictly greater. True only for the one
  // call that performed the raise, so that of two callers racing with the same
  // stamp at most one acts on it.
  bool claim(int64_t stamp) {
    int64_t seen = value_.load();
    while (stamp > seen) {
      if (value_.compare_exchange_weak(seen, stamp)) return true;
    }
    return false;
  }

  int64_t get() const { return value_.load(); }

 private:
  std::atomic<int64_t> value_{0};  // every access sequentially consistent
};

// The process-wide mark, 0 until something sets it.
SignedOutMark& seen_signed_out_at();

}  // namespace signin
