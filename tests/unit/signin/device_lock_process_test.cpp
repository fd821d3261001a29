// Many processes incrementing one counter file under the device lock. The test
// binary runs itself as the worker processes (argv[1] == "--lock-worker").
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "signin/device_lock.h"
#include "test_support.h"

extern char** environ;

namespace {

using signin_test::TempDir;

constexpr const char* kWorkerFlag = "--lock-worker";

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A missing or empty file counts as 0, so the first worker needs no prepared counter. A reader
// that caught the file just truncated would also see 0, which the lock has to prevent.
long read_counter(const std::filesystem::path& p) {
  std::string s = read_file(p);
  return s.empty() ? 0 : std::stol(s);
}

// Worker: `count` times, take the lock, read the counter, hold the lock a while,
// write the counter + 1, release. Writes "<taken> <timed out>" to `report`.
int run_worker(char** argv) {
  // The positions must match the argument list built in run_workers.
  const std::filesystem::path dir = argv[2], counter = argv[3], report = argv[7];
  const int count = std::stoi(argv[4]);
  const std::chrono::milliseconds timeout(std::stol(argv[5]));
  const std::chrono::microseconds hold(std::stol(argv[6]));
  int taken = 0, timed_out = 0;
  for (int i = 0; i < count; ++i) {
    // The result owns the guard, so the lock is held until the loop body ends.
    auto result = signin::acquire_device_lock(dir, timeout);
    if (auto* error = std::get_if<signin::LockError>(&result)) {
      // Any failure other than a timeout ends the worker with status 3, which the parent reports.
      if (error->kind != signin::LockError::Kind::TimedOut) return 3;
      ++timed_out;
      // A timed-out attempt is not retried, so taken and timed_out add up to count.
      continue;
    }
    long value = read_counter(counter);
    // Sleeping between read and write widens the gap in which a broken lock would show: two
    // workers could both read 5 and both write 6, losing one increment.
    std::this_thread::sleep_for(hold);
    // The temporary stream closes at the end of the statement, so the new value is written before
    // the guard releases the lock.
    std::ofstream(counter, std::ios::trunc) << value + 1;
    ++taken;
  }  // each guard releases at the end of its iteration
  std::ofstream(report) << taken << " " << timed_out;
  return 0;
}

struct Totals {
  long taken = 0, timed_out = 0;
};

Totals run_workers(const TempDir& work, int workers, int count, long timeout_ms, long hold_us) {
  // The link leads to the running binary itself, wherever the test was started from.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string lock_dir = work / "lock", counter = work / "counter";
  std::vector<pid_t> pids;
  for (int w = 0; w < workers; ++w) {
    std::vector<std::string> args = {self,
                                     kWorkerFlag,
                                     lock_dir,
                                     counter,
                                     std::to_string(count),
                                     std::to_string(timeout_ms),
                                     std::to_string(hold_us),
                                     work / ("report." + std::to_string(w))};
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must be complete before this loop and
    // stay alive until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    pids.push_back(pid);
  }
  Totals totals;
  // Waiting starts only after all the workers have been launched, so that they compete for the
  // lock.
  for (int w = 0; w < workers; ++w) {
    int status = 0;
    EXPECT_EQ(waitpid(pids[w], &status, 0), pids[w]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "worker " << w << " status " << status;
    // If the report cannot be opened, both stay 0 and the sum check below fails.
    long taken = 0, timed_out = 0;
    std::ifstream(work / ("report." + std::to_string(w))) >> taken >> timed_out;
    EXPECT_EQ(taken + timed_out, count) << "worker " << w;
    totals.taken += taken;
    totals.timed_out += timed_out;
  }
  return totals;
}

TEST(DeviceLockProcesses, EveryIncrementHappensUnderTheLock) {
  TempDir work;
  // 800 holds of 200 microseconds come to 0.16 seconds of sleeping, far below the 60-second
  // timeout, so no attempt should time out.
  Totals totals = run_workers(work, 8, 100, /*timeout_ms=*/60'000, /*hold_us=*/200);
  EXPECT_EQ(totals.taken, 800);
  EXPECT_EQ(totals.timed_out, 0);
  EXPECT_EQ(read_counter(work / "counter"), 800);
  EXPECT_FALSE(std::filesystem::exists(work / "lock" / "device.lock"));
}

TEST(DeviceLockProcesses, WaitersThatTimeOutChangeNothing) {
  TempDir work;
  // Each hold lasts 3 ms and a waiter gives up after 5 ms, so queueing behind two holders is
  // already too long. The counter must then match the successes alone.
  Totals totals = run_workers(work, 8, 25, /*timeout_ms=*/5, /*hold_us=*/3000);
  EXPECT_GT(totals.timed_out, 0);
  EXPECT_GT(totals.taken, 0);
  EXPECT_EQ(read_counter(work / "counter"), totals.taken);
  EXPECT_FALSE(std::filesystem::exists(work / "lock" / "device.lock"));
}

}  // namespace

int main(int argc, char** argv) {
  // The worker check comes before gtest starts; otherwise a worker would run the tests and spawn
  // workers of its own. The count of 8 is the program name, the flag and six values.
  if (argc == 8 && std::strcmp(argv[1], kWorkerFlag) == 0) return run_worker(argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
