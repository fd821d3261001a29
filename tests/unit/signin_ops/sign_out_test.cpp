// sign_out_shared_session and forget_shared_record against the mock platform
// and a real keyring: the logout, the entry, the stamp, the lock and the one log
// line of the job.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "operations_fixture.h"
#include "signin/clock.h"
#include "signin/record_operations.h"
#include "signin/signed_out_stamp.h"
#include "signin/signin_context.h"

namespace signin_ops_test {
namespace {

using signin::JobResult;
using signin::SigninError;

constexpr const char* kLogoutPath = "/api/auth/logout";
const std::string kLogoutBody = R"({"everywhere":true,"refreshToken":")" + kOldRefresh + R"("})";

enum class Before {
  Nothing,
  Record,      // a valid record with kOldRefresh
  NotARecord,  // an entry whose text is no valid record
  LockHeld,    // a valid record, and another holder keeps the device lock
  TwoEntries,  // two matching entries: the store cannot be read
};

struct Row {
  const char* name;
  Before before;
  json logout_answer;  // null: the mock's default (204)
  JobResult result;    // of forget_shared_record
  bool logout_sent;
  bool entry_removed;  // otherwise left exactly as it was
  bool stamp_written;
};

const Row kRows[] = {
    {"a record", Before::Record, {}, true, true, true, true},
    {"a record, logout answered 500", Before::Record, {{"status", 500}}, true, true, true, true},
    {"no record", Before::Nothing, {}, false, false, true, true},
    {"an entry that is not a record", Before::NotARecord, {}, false, false, true, true},
    {"lock held", Before::LockHeld, {}, std::string("busy"), false, false, false},
    {"store cannot be read", Before::TwoEntries, {}, std::string("no-vault"), false, false, false},
};

std::string log_line(const JobResult& result) {
  if (const auto* code = std::get_if<std::string>(&result)) return "[tirsa-signin] forget: " + *code + "\n";
  return std::get<bool>(result) ? "[tirsa-signin] forget: record removed\n"
                                : "[tirsa-signin] forget: no record\n";
}

// sign_out_shared_session's own result for a job's result.
std::variant<bool, SigninError> direct_result(const JobResult& result) {
  if (const auto* flag = std::get_if<bool>(&result)) return *flag;
  return SigninError{std::get<std::string>(result) == "busy" ? SigninError::Kind::Busy
                                                             : SigninError::Kind::NoVault,
                     {}};
}

bool same_result(const std::variant<bool, SigninError>& a, const std::variant<bool, SigninError>& b) {
  if (a.index() != b.index()) return false;
  if (const auto* flag = std::get_if<bool>(&a)) return *flag == std::get<bool>(b);
  return std::get<SigninError>(a).kind == std::get<SigninError>(b).kind;
}

class SignOut : public OperationsTest {
 protected:
  // Sets the row's store, lock and stamp; returns the entry's secrets.
  std::vector<std::string> prepare(const Row& row) {
    reset();
    if (!row.logout_answer.is_null()) mock.script(kLogoutPath, json::array({row.logout_answer}));
    if (row.before == Before::NotARecord)
      keyring.add(R"({"v":2,"user_id":"u-old","refresh_token":")" + kOldRefresh + R"("})");
    if (row.before == Before::Record || row.before == Before::LockHeld || row.before == Before::TwoEntries)
      keyring.add(record_text("u-old", kOldRefresh));
    if (row.before == Before::TwoEntries) keyring.add(record_text("u-other", kOldRefresh));
    if (row.before == Before::LockHeld) hold_lock();
    write_stamp("1000\n");
    return keyring.secrets();
  }

  void expect_effects(const Row& row, const std::vector<std::string>& stored, int64_t started) {
    const auto logouts = mock.requests(kLogoutPath);
    if (row.logout_sent) {
      ASSERT_EQ(logouts.size(), 1u);
      EXPECT_TRUE(logouts[0].body == kLogoutBody) << "logout body differs";
    } else {
      EXPECT_TRUE(logouts.empty());
    }
    EXPECT_EQ(request_paths().size(), logouts.size()) << "a request other than the logout";
    EXPECT_EQ(keyring.secrets(), row.entry_removed ? std::vector<std::string>{} : stored);
    const int64_t stamp = signin::read_signed_out_at(dir);
    if (row.stamp_written) {
      EXPECT_GE(stamp, started);
      EXPECT_LE(stamp, signin::now_ms());
      EXPECT_EQ(file_text(stamp_path()), std::to_string(stamp) + "\n");
    } else {
      EXPECT_EQ(file_text(stamp_path()), "1000\n");
    }
    EXPECT_EQ(file_text(lock_path()),
              row.before == Before::LockHeld ? std::optional<std::string>("4242\n") : std::nullopt);
  }
};

TEST_F(SignOut, ForgetTable) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const auto stored = prepare(row);
    const int64_t started = signin::now_ms();
    const auto [result, output] = capture_output([&] { return signin::forget_shared_record(dir); });
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(output.err, log_line(row.result));
    EXPECT_EQ(output.out, "");
    expect_no_tokens(output);
    expect_effects(row, stored, started);
  }
}

TEST_F(SignOut, SignOutSharedSessionWritesNoLine) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const auto stored = prepare(row);
    const int64_t started = signin::now_ms();
    const auto [result, output] = capture_output([&] {
      signin::SigninContext ctx = signin::make_signin_context(dir);
      return signin::sign_out_shared_session(ctx);
    });
    EXPECT_TRUE(same_result(result, direct_result(row.result)));
    EXPECT_EQ(output.out + output.err, "");
    expect_effects(row, stored, started);
  }
}

// The entry becomes ambiguous while the logout is in flight, so the delete
// fails after the read has succeeded: the logout has gone out, yet the entry
// stays and no stamp is written.
TEST_F(SignOut, ADeleteThatFailsLeavesTheEntryAndNoStamp) {
  keyring.add(record_text("u-old", kOldRefresh));
  write_stamp("1000\n");
  // Held until the client gives up on its answer, which the sign-out ignores.
  mock.script(kLogoutPath, json::array({{{"never_answer", true}}}));

  OutputCapture capture;
  std::thread job_thread([&] {
    const JobResult result = signin::forget_shared_record(dir);
    EXPECT_EQ(result, JobResult(std::string("no-vault")));
  });
  bool logout_seen = false;
  for (int i = 0; i < 200 && !logout_seen; ++i) {
    logout_seen = !mock.requests(kLogoutPath).empty();
    if (!logout_seen) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  if (logout_seen) keyring.add(record_text("u-other", kOldRefresh));
  job_thread.join();
  const Output output = capture.finish();

  ASSERT_TRUE(logout_seen) << "no logout request reached the mock";
  EXPECT_EQ(output.err, "[tirsa-signin] forget: no-vault\n");
  EXPECT_EQ(output.out, "");
  expect_no_tokens(output);
  EXPECT_EQ(keyring.secrets().size(), 2u);
  EXPECT_EQ(file_text(stamp_path()), "1000\n");
  EXPECT_FALSE(std::filesystem::exists(lock_path()));
}

}  // namespace
}  // namespace signin_ops_test
