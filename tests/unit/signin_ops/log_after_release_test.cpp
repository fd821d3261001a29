// Each job writes its one log line only after it has released the device lock:
// with standard error stalled, the job is caught inside its write and the lock
// file must already be gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "operations_fixture.h"
#include "signin/record_operations.h"
#include "stalled_stderr.h"

namespace signin_ops_test {
namespace {

class LogAfterRelease : public OperationsTest {};

TEST_F(LogAfterRelease, LockIsGoneWhenTheLineIsWritten) {
  using signin::testing::json_answer;
  struct Case {
    const char* name;
    std::function<void(signin::testing::MockPlatform&, KeyringItems&)> prepare;
    // The job gets its directory as an argument, so the table needs no access to the fixture's
    // members.
    std::function<signin::JobResult(const std::filesystem::path&)> job;
    std::string line;
  };
  // The cases cover a written record, a refusal that comes when the lock is already held, and a
  // removal. The mint case scripts nothing, so the mock's own default answers must carry it to
  // success.
  const Case cases[] = {
      {"mint written",
       [](auto&, auto&) {},
       [](const auto& dir) { return signin::mint_shared_record(dir, kAccess); },
       "[tirsa-signin] mint: shared record written\n"},
      {"adopt refused after the lock",
       [](signin::testing::MockPlatform& mock, KeyringItems&) {
         mock.script("/api/sso/client-session", json::array({json_answer(403, json::object())}));
       },
       [](const auto& dir) { return signin::adopt_shared_record(dir, kTicket); },
       "[tirsa-signin] adopt: refused\n"},
      {"forget with a record",
       [](signin::testing::MockPlatform&, KeyringItems& keyring) { keyring.add(record_text("u-old", kOldRefresh)); },
       [](const auto& dir) { return signin::forget_shared_record(dir); },
       "[tirsa-signin] forget: record removed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    c.prepare(mock, keyring);
    // No thread has id 0, so 0 means the job thread has not yet reported. Its kernel id is needed
    // because wait_for_write looks it up under /proc.
    std::atomic<pid_t> tid{0};
    std::string written;
    bool caught = false, lock_present = true;
    {
      StalledStderr stalled;
      std::thread job_thread([&] {
        tid = ::gettid();
        c.job(dir);
      });
      while (tid == 0) std::this_thread::yield();
      caught = StalledStderr::wait_for_write(tid);
      // The job cannot move until drain runs, so the lock file is seen as it was at the moment of
      // the write. Draining must also come before the join, which would otherwise wait for a
      // thread stuck on the full pipe.
      lock_present = std::filesystem::exists(lock_path());
      stalled.drain();
      job_thread.join();
      written = stalled.finish();
    }
    // Asserted only after the join: a failed ASSERT returns from the test at once, and leaving
    // with a joinable std::thread ends the process.
    ASSERT_TRUE(caught) << "the job never wrote to standard error";
    EXPECT_FALSE(lock_present) << "the line was written while the device lock was held";
    EXPECT_EQ(written, c.line);
  }
}

}  // namespace
}  // namespace signin_ops_test
