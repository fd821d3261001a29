// mint_shared_record and adopt_shared_record against the mock platform and a
// real keyring: what they send, what they store, their one log line, and what
// each failure leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations_fixture.h"
#include "signin/clock.h"
#include "signin/record_operations.h"
#include "signin/secret_store.h"
#include "text/unicode.h"

namespace signin_ops_test {
namespace {

using signin::JobResult;

enum class Job { Mint, Adopt };

// The word is also what the job's log line carries after the tag, so the failure test builds its
// expected line from it.
const char* job_name(Job job) { return job == Job::Mint ? "mint" : "adopt"; }

// The input is an access token for a mint and a ticket for an adopt, which lets one table of
// failures drive both.
JobResult run_job(Job job, const std::filesystem::path& dir, const std::string& input) {
  return job == Job::Mint ? signin::mint_shared_record(dir, input) : signin::adopt_shared_record(dir, input);
}

constexpr const char* kTicketPath = "/api/sso/ticket";
constexpr const char* kSessionPath = "/api/sso/client-session";

class RecordWrite : public OperationsTest {};

TEST_F(RecordWrite, MintTurnsTheAccessTokenIntoTheSharedRecord) {
  // A record of another user is already stored, so the checks below show a replacement: one entry
  // remains, and it belongs to u-42.
  keyring.add(record_text("u-old", kOldRefresh));
  mock.script(kTicketPath, json::array({signin::testing::json_answer(200, {{"ticket", kTicket}})}));
  mock.script(kSessionPath, json::array({signin::testing::json_answer(200, session_reply())}));
  const std::string access = "  " + kAccess + " ";  // sent as the page gave it
  // Taken before the job so that updated_at, in milliseconds, can be held between this reading and
  // one made afterwards.
  const int64_t before = signin::now_ms();

  const auto [result, output] = capture_output([&] { return signin::mint_shared_record(dir, access); });

  EXPECT_EQ(result, JobResult(true));
  EXPECT_EQ(output.err, "[tirsa-signin] mint: shared record written\n");
  EXPECT_EQ(output.out, "");
  expect_no_tokens(output);

  const auto seen = mock.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, kTicketPath);
  // The spaces must survive: the header has three after Bearer, one from the scheme and two from
  // the token. Comparing inside EXPECT_TRUE keeps the token out of a failure message, where
  // EXPECT_EQ would print both values.
  EXPECT_TRUE(seen[0].header_values("Authorization") == std::vector<std::string>{"Bearer " + access});
  EXPECT_EQ(seen[0].body, R"({"panel":"teqa-desktop"})");
  EXPECT_EQ(seen[1].path, kSessionPath);
  EXPECT_TRUE(seen[1].body == R"({"ticket":")" + kTicket + R"("})") << "the minted ticket is not passed on";
  // The ticket in the body is the session request's sole credential; the page's access token must
  // not travel with it.
  EXPECT_TRUE(seen[1].header_values("Authorization").empty());

  // The old record is replaced by the session's user and refresh token; the
  // session's access token is not kept.
  const auto read = signin::read_shared_record(signin::secret_store_spec());
  ASSERT_TRUE(std::holds_alternative<signin::SharedRecord>(read));
  const auto& record = std::get<signin::SharedRecord>(read);
  EXPECT_EQ(record.v, 1);
  EXPECT_EQ(record.user_id, "u-42");
  EXPECT_TRUE(record.refresh_token == kRefresh);
  EXPECT_GE(record.updated_at, before);
  EXPECT_LE(record.updated_at, signin::now_ms());
  // The raw text of the entry is searched, because a stray field holding the access token would
  // not show in the parsed record.
  const auto items = keyring.secrets();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].find(kSessionAccess), std::string::npos);

  EXPECT_FALSE(std::filesystem::exists(lock_path()));
  EXPECT_FALSE(std::filesystem::exists(stamp_path()));
}

// Adopt starts where mint's second request does, with a ticket in hand, so a single request is
// expected. The store is empty at first, which makes this the case of a new entry rather than a
// replaced one.
TEST_F(RecordWrite, AdoptTurnsTheTicketIntoTheSharedRecord) {
  mock.script(kSessionPath, json::array({signin::testing::json_answer(200, session_reply("User_7-x"))}));
  const std::string ticket = " " + kTicket + "\t";  // sent as the page gave it

  const auto [result, output] = capture_output([&] { return signin::adopt_shared_record(dir, ticket); });

  EXPECT_EQ(result, JobResult(true));
  EXPECT_EQ(output.err, "[tirsa-signin] adopt: shared record written\n");
  EXPECT_EQ(output.out, "");
  expect_no_tokens(output);

  const auto seen = mock.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, kSessionPath);
  // JSON writes the tab as a backslash and a t, and the raw string holds those two characters, so
  // the leading space and the trailing tab are both shown to arrive.
  EXPECT_TRUE(seen[0].body == R"({"ticket":" )" + kTicket + R"(\t"})") << "the ticket was changed";

  const auto read = signin::read_shared_record(signin::secret_store_spec());
  ASSERT_TRUE(std::holds_alternative<signin::SharedRecord>(read));
  EXPECT_EQ(std::get<signin::SharedRecord>(read).user_id, "User_7-x");
  EXPECT_TRUE(std::get<signin::SharedRecord>(read).refresh_token == kRefresh);
  EXPECT_EQ(keyring.secrets().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(lock_path()));
  EXPECT_FALSE(std::filesystem::exists(stamp_path()));
}

// What stands in the way of a write.
enum class Obstacle {
  None,
  LockHeld,    // another holder keeps the device lock
  TwoEntries,  // the entry is ambiguous, so the store cannot be written
};

// One row of the failure table. The job must return code, log that same code, send exactly the
// requests in paths and leave the store alone.
struct Failure {
  const char* name;
  Job job;
  std::string input;            // the access token or the ticket
  json ticket_answer;           // null: a valid ticket
  json session_answer;          // null: a valid session
  Obstacle obstacle;
  std::string code;
  std::vector<std::string> paths;  // the requests the mock sees
  bool lock_taken;              // false: the sign-in directory is not even made
};

std::vector<Failure> failures() {
  using signin::testing::json_answer;
  using signin::testing::text_answer;
  // The reply with this id is well formed, so the row ends in no-vault at the storing step, while
  // a reply that lacks the id ends in bad-reply.
  const std::string long_user(65, 'u');
  // The mock holds its answer back, so the row runs until the job itself gives up waiting and
  // reports unavailable.
  const json never = {{"never_answer", true}};
  const std::vector<std::string> ticket_only = {kTicketPath};
  const std::vector<std::string> both = {kTicketPath, kSessionPath};
  const std::vector<std::string> session_only = {kSessionPath};
  // An empty pair of braces in an answer column makes a null json, which stands for the valid
  // answer. Blank input is turned away before the lock, and U+3000 counts as blank; a token with a
  // line feed gets past that check, takes the lock, and still sends no request. The two-entry rows
  // see their full list of requests, as the store is what fails.
  return {
      {"blank token", Job::Mint, " \t\n\u3000", {}, {}, Obstacle::None, "bad-token", {}, false},
      {"empty token", Job::Mint, "", {}, {}, Obstacle::None, "bad-token", {}, false},
      {"token with a line feed", Job::Mint, kAccess + "\n", {}, {}, Obstacle::None, "unavailable", {}, true},
      {"lock held", Job::Mint, kAccess, {}, {}, Obstacle::LockHeld, "busy", {}, true},
      {"ticket 401", Job::Mint, kAccess, json_answer(401, {}), {}, Obstacle::None, "refused", ticket_only, true},
      {"ticket 403", Job::Mint, kAccess, json_answer(403, {}), {}, Obstacle::None, "refused", ticket_only, true},
      {"ticket 500", Job::Mint, kAccess, json_answer(500, {}), {}, Obstacle::None, "unavailable", ticket_only, true},
      {"ticket never answered", Job::Mint, kAccess, never, {}, Obstacle::None, "unavailable", ticket_only, true},
      {"ticket of 15 bytes", Job::Mint, kAccess, json_answer(200, {{"ticket", "0123456789abcde"}}), {},
       Obstacle::None, "bad-reply", ticket_only, true},
      {"ticket reply not JSON", Job::Mint, kAccess, text_answer(200, "ticket"), {}, Obstacle::None,
       "bad-reply", ticket_only, true},
      {"session 403", Job::Mint, kAccess, {}, json_answer(403, {}), Obstacle::None, "refused", both, true},
      {"session 503", Job::Mint, kAccess, {}, json_answer(503, {}), Obstacle::None, "unavailable", both, true},
      {"session without user id", Job::Mint, kAccess, {},
       json_answer(200, {{"user", json::object()}, {"token", "t"}, {"refreshToken", kRefresh}}),
       Obstacle::None, "bad-reply", both, true},
      {"user id of 65 bytes", Job::Mint, kAccess, {}, json_answer(200, session_reply(long_user)),
       Obstacle::None, "no-vault", both, true},
      {"refresh token of 15 bytes", Job::Mint, kAccess, {},
       json_answer(200, session_reply("u-1", "0123456789abcde")), Obstacle::None, "no-vault", both, true},
      {"refresh token with a space", Job::Mint, kAccess, {},
       json_answer(200, session_reply("u-1", "refresh token 0123456789")), Obstacle::None, "no-vault", both,
       true},
      {"store cannot be written", Job::Mint, kAccess, {}, {}, Obstacle::TwoEntries, "no-vault", both, true},

      {"blank ticket", Job::Adopt, "  \r\n", {}, {}, Obstacle::None, "bad-ticket", {}, false},
      {"lock held", Job::Adopt, kTicket, {}, {}, Obstacle::LockHeld, "busy", {}, true},
      {"session 401", Job::Adopt, kTicket, {}, json_answer(401, {}), Obstacle::None, "refused", session_only,
       true},
      {"session 500", Job::Adopt, kTicket, {}, json_answer(500, {}), Obstacle::None, "unavailable",
       session_only, true},
      {"session reply an array", Job::Adopt, kTicket, {}, json_answer(200, json::array({session_reply()})),
       Obstacle::None, "bad-reply", session_only, true},
      {"refresh token of 15 bytes", Job::Adopt, kTicket, {},
       json_answer(200, session_reply("u-1", "0123456789abcde")), Obstacle::None, "no-vault", session_only,
       true},
      {"store cannot be written", Job::Adopt, kTicket, {}, {}, Obstacle::TwoEntries, "no-vault", session_only,
       true},
  };
}

TEST_F(RecordWrite, EachFailureIsOneCodeAndLeavesEverythingAsItWas) {
  const std::string old_record = record_text("u-old", kOldRefresh);
  for (const Failure& row : failures()) {
    SCOPED_TRACE(std::string(job_name(row.job)) + ": " + row.name);
    reset();
    // Both endpoints are scripted whatever the row expects, so a request that should not happen
    // gets an answer and then shows up in the comparison of paths.
    mock.script(kTicketPath, json::array({row.ticket_answer.is_null()
                                              ? signin::testing::json_answer(200, {{"ticket", kTicket}})
                                              : row.ticket_answer}));
    mock.script(kSessionPath, json::array({row.session_answer.is_null()
                                               ? signin::testing::json_answer(200, session_reply())
                                               : row.session_answer}));
    keyring.add(old_record);
    if (row.obstacle == Obstacle::TwoEntries) keyring.add(record_text("u-other", kOldRefresh));
    // Taken after the obstacle's second entry is added, so that a two-entry row compares against
    // both.
    const std::vector<std::string> stored = keyring.secrets();
    // Writing the stamp creates the sign-in directory. Rows that must end before the lock skip it,
    // since they prove their point by the directory still being absent.
    if (row.lock_taken) write_stamp("1000\n");
    if (row.obstacle == Obstacle::LockHeld) hold_lock();

    const auto [result, output] = capture_output([&] { return run_job(row.job, dir, row.input); });

    EXPECT_EQ(result, JobResult(row.code));
    EXPECT_EQ(output.err, "[tirsa-signin] " + std::string(job_name(row.job)) + ": " + row.code + "\n");
    EXPECT_EQ(output.out, "");
    // The trimmed input is searched for, so a token printed without its surrounding white space is
    // still found.
    expect_no_tokens(output, {std::string(text::trim_white_space(row.input))});
    // The order counts too. For a held lock the list is empty, so the lock has to be taken before
    // the first request.
    EXPECT_EQ(request_paths(), row.paths);
    EXPECT_EQ(keyring.secrets(), stored);
    if (row.lock_taken) {
      EXPECT_EQ(file_text(stamp_path()), "1000\n") << "the stamp was written";
      // Our own lock is gone; another holder's file is left alone.
      EXPECT_EQ(file_text(lock_path()),
                row.obstacle == Obstacle::LockHeld ? std::optional<std::string>("4242\n") : std::nullopt);
    } else {
      EXPECT_FALSE(std::filesystem::exists(dir)) << "the device lock was taken";
    }
  }
}

}  // namespace
}  // namespace signin_ops_test
