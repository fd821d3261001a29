/*
 * Checks the figures of a running download, the JSON that reports them, and the verdict on whether
 * it is complete.
 */
#include "commands/update/progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "commands/update/download_slot.h"

namespace {

// Halves round up: 1 of 8 is 12.5 and gives 13, 1 of 200 gives 1, 1 of 201 gives 0. A total of 0
// gives -1. The kMax rows would come out wrong if received were multiplied by 100 in 64 bits.
TEST(UpdateProgress, PercentRoundedAndCapped) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  struct Case {
    uint64_t received, total;
    int32_t percent;
  };
  const Case cases[] = {
      {1, 3, 33}, {2, 3, 67}, {1, 200, 1}, {1, 201, 0}, {300, 200, 100}, {0, 0, -1},
      {5, 0, -1}, {0, 10, 0}, {10, 10, 100}, {1, 8, 13}, {kMax, kMax, 100}, {kMax, 1, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(commands::update_percent(c.received, c.total), c.percent) << c.received << "/" << c.total;
  }
}

// dump() shows the key order too: a plain nlohmann::json sorts its keys and would put percent
// first.
TEST(UpdateProgress, PayloadKeysInOrder) {
  EXPECT_EQ(commands::progress_payload({18446744073709551615u, 7, -1}).dump(),
            R"({"received":18446744073709551615,"total":7,"percent":-1})");
}

// The length must equal the bytes received before the total is considered: 1000, 1000, 900 is
// incomplete, while 900, 1000, 900 is a size mismatch. A total of 0 is not compared, and an empty
// download is incomplete.
TEST(DownloadComplete, LengthTotalAndReceived) {
  struct Case {
    std::optional<uint64_t> length;
    uint64_t total, received;
    std::optional<std::string> refusal;
  };
  const Case cases[] = {
      {900, 900, 900, std::nullopt},
      {900, 0, 900, std::nullopt},
      {900, 1000, 900, "size mismatch"},
      {std::nullopt, 0, 900, "incomplete download"},
      {0, 0, 0, "incomplete download"},
      {901, 0, 900, "incomplete download"},
      {899, 900, 900, "incomplete download"},
      {1000, 1000, 900, "incomplete download"},
  };
  for (const Case& c : cases) {
    auto refusal = commands::check_download_complete(c.length, c.total, c.received);
    EXPECT_EQ(refusal ? std::optional<std::string>(refusal->text) : std::nullopt, c.refusal)
        << c.length.value_or(-1) << " " << c.total << " " << c.received;
  }
}

}  // namespace
