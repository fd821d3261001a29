// The sign-out mark: a stamp is claimed only when it is newer than the mark, and
// of many claims of one stamp exactly one wins.
#include "signin/signed_out_mark.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

namespace {

TEST(SignedOutMark, OnlyAStrictlyNewerStampIsClaimed) {
  struct Case {
    int64_t mark;
    int64_t stamp;
    bool claimed;
  };
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const Case cases[] = {
      {0, 0, false},                   // no stamp file reads 0
      {1000, 1000, false},             // the stamp already acted on
      {1000, 1001, true},              // one millisecond newer
      {1000, 999, false},              // older
      {0, -5, false},                  // a negative stamp is older than none
      {-10, -5, true},                 // the comparison is signed
      {kMin, kMin + 1, true},
      {std::numeric_limits<int64_t>::max(), 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mark " << c.mark << ", stamp " << c.stamp);
    signin::SignedOutMark mark;
    mark.set(c.mark);
    EXPECT_EQ(mark.claim(c.stamp), c.claimed);
    EXPECT_EQ(mark.get(), c.claimed ? c.stamp : c.mark);
    EXPECT_FALSE(mark.claim(c.stamp)) << "a stamp was claimed twice";
  }
}

TEST(SignedOutMark, SetReplacesEvenWithAnOlderStamp) {
  signin::SignedOutMark mark;
  mark.set(5000);
  mark.set(2000);
  EXPECT_EQ(mark.get(), 2000);
  EXPECT_TRUE(mark.claim(3000));
}

TEST(SignedOutMark, ConcurrentClaimsOfOneStampHaveOneWinner) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  signin::SignedOutMark mark;
  std::atomic<int> wins[kRounds] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        if (mark.claim(round + 1)) wins[round].fetch_add(1);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // A stamp may be passed over when a newer one was claimed first, but never won twice.
  int total = 0;
  for (int round = 0; round < kRounds; ++round) {
    EXPECT_LE(wins[round].load(), 1) << "stamp " << round + 1;
    total += wins[round].load();
  }
  EXPECT_GE(total, 1);
  EXPECT_EQ(mark.get(), kRounds);
  EXPECT_EQ(wins[kRounds - 1].load(), 1);
}

TEST(SignedOutMark, TheProcessMarkStartsAtZero) { EXPECT_EQ(signin::seen_signed_out_at().get(), 0); }

}  // namespace
