// The start-up hand-off against the mock platform and a real keyring: the address
// it gives, the requests it makes, its one log line, what it leaves in the store,
// and the sign-out stamp it takes as seen.
#include "signin/startup_hand_off.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "build_settings.h"
#include "operations_fixture.h"
#include "signin/secret_store.h"
#include "signin/session_url.h"
#include "signin/signed_out_mark.h"

namespace signin_ops_test {
namespace {

using signin::HandoffError;
using signin::testing::json_answer;

constexpr const char* kRefreshPath = "/api/auth/refresh";
constexpr const char* kTicketPath = "/api/sso/ticket";
const std::string kRotated = "rotated-refresh-token-abcdef0123";
const std::string kNewAccess = "renewed-access-token-0123456789";
const std::string kStartUrl = std::string("https://") + build_settings::kPanelHost +
                              "/app/alerts?standalone=1&sv=1.1.0.15";

// The parameters are json rather than strings so that a row can put in a value of the wrong type,
// such as the number 12345 for refreshToken.
json refreshed(const json& token = kNewAccess, const json& refresh = kRotated) {
  return {{"token", token}, {"refreshToken", refresh}};
}

class HandOff : public OperationsTest {
 protected:
  void SetUp() override {
    OperationsTest::SetUp();
    // The seen mark outlives a single hand-off and the fixture's reset does not touch it, so it is
    // zeroed here to keep one test's stamp from showing in the next.
    signin::seen_signed_out_at().set(0);
  }

  // The hand-off with the sign-in directory of this test.
  std::pair<std::variant<std::string, HandoffError>, Output> run(const std::string& start_url = kStartUrl) {
    // start_shared_session takes the address alone, so the test directory reaches it through the
    // environment.
    signin_test::ScopedEnv env("TIRSA_SIGNIN_DIR", dir.string());
    return capture_output([&] { return signin::start_shared_session(start_url); });
  }

  // The refresh token of the stored record; none when there is no valid record.
  static std::optional<std::string> stored_refresh() {
    // Goes through the real reader, so an entry that is not a valid record counts as none, the
    // same as an empty store.
    const auto found = signin::read_shared_record(signin::secret_store_spec());
    if (const auto* record = std::get_if<signin::SharedRecord>(&found)) return record->refresh_token;
    return std::nullopt;
  }

  // Not for a run that meets another holder's lock, because that file must stay. Standard error is
  // compared by the tests themselves and is searched here for tokens.
  void expect_clean(const Output& output) {
    EXPECT_EQ(output.out, "");
    expect_no_tokens(output, {kRotated, kNewAccess});
    EXPECT_FALSE(std::filesystem::exists(lock_path())) << "the device lock was left behind";
  }
};

TEST_F(HandOff, StoredSessionBecomesTheTicketHandOffAddress) {
  keyring.add(record_text("u-42", kOldRefresh));
  write_stamp("1234\n");
  mock.script(kRefreshPath, json::array({json_answer(200, refreshed())}));
  mock.script(kTicketPath, json::array({json_answer(200, {{"ticket", kTicket}})}));

  const auto [result, output] = run();

  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  // next is percent-encoded, so /app/alerts?standalone=1 becomes %2Fapp%2Falerts%3Fstandalone%3D1.
  // A bare & would end next and turn sv into a parameter of the session address.
  EXPECT_TRUE(std::get<std::string>(result) ==
              std::string("https://") + build_settings::kPanelHost + "/api/sso/session?ticket=" + kTicket +
                  "&next=%2Fapp%2Falerts%3Fstandalone%3D1%26sv%3D1.1.0.15");
  EXPECT_EQ(output.err, "[tirsa-signin] start: shared session \u2192 ticket hand-off\n");
  // The length is in bytes: the message has 39 characters, the arrow takes three bytes in UTF-8,
  // which gives 41, and the line feed adds one.
  EXPECT_EQ(output.err.size(), std::string("[tirsa-signin] ").size() + 41 + 1);
  expect_clean(output);
  EXPECT_EQ(signin::seen_signed_out_at().get(), 1234);

  const auto seen = mock.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, kRefreshPath);
  EXPECT_TRUE(seen[0].body == R"({"refreshToken":")" + kOldRefresh + R"("})");
  EXPECT_EQ(seen[1].path, kTicketPath);
  EXPECT_TRUE(seen[1].header_values("Authorization") == std::vector<std::string>{"Bearer " + kNewAccess});

  EXPECT_TRUE(stored_refresh() == kRotated) << "the rotated refresh token was not stored";
  const auto found = signin::read_shared_record(signin::secret_store_spec());
  // The refresh reply names no user, so the id has to be carried over from the old record.
  EXPECT_EQ(std::get<signin::SharedRecord>(found).user_id, "u-42");
}

// The port 8443 is left out of next while the query and the fragment stay, giving /app/x?a=b#top.
// The refresh is not scripted, so the mock's default answer must be a usable one.
TEST_F(HandOff, NextIsThePathOfTheStartAddress) {
  const std::string start = std::string("https://") + build_settings::kPanelHost + ":8443/app/x?a=b#top";
  keyring.add(record_text("u-42", kOldRefresh));
  mock.script(kTicketPath, json::array({json_answer(200, {{"ticket", kTicket}})}));
  const auto [result, output] = run(start);
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_TRUE(std::get<std::string>(result) == signin::session_url(kTicket, "/app/x?a=b#top"));
  expect_clean(output);
}

// Every way the hand-off falls back to the page's own sign-in.
TEST_F(HandOff, FailuresFallBackToThePagesOwnSignIn) {
  // Unchanged means the entries match those taken before the run, Rotated that the stored record
  // holds kRotated, and Removed that no entry is left.
  enum class Left { Unchanged, Rotated, Removed };
  struct Case {
    const char* name;
    std::function<void()> prepare;
    HandoffError error;
    std::vector<std::string> paths;  // the requests made
    Left left;
  };
  const auto with_record = [this] { keyring.add(record_text("u-42", kOldRefresh)); };
  // The returned function keeps its own copies of the answer and of with_record, since it is
  // called later, from the loop, when the parameter is gone.
  const auto refresh_gives = [this, with_record](json answer) {
    return [this, with_record, answer] {
      with_record();
      mock.script(kRefreshPath, json::array({answer}));
    };
  };
  // The refresh succeeds first, and its new token must be in the store even when the ticket then
  // fails, so these rows expect Rotated, or Removed when the ticket is refused with 401.
  const auto ticket_gives = [this, with_record](json answer) {
    return [this, with_record, answer] {
      with_record();
      mock.script(kRefreshPath, json::array({json_answer(200, refreshed())}));
      mock.script(kTicketPath, json::array({answer}));
    };
  };
  const std::vector<std::string> refresh_only = {kRefreshPath};
  const std::vector<std::string> both = {kRefreshPath, kTicketPath};
  // A 401 or 403 in these rows is a verdict on the session, so the record goes. A 500, a 503 or an
  // unusable reply proves nothing about it, so a record stays and the error is Offline. A new
  // refresh token that cannot be stored, here the five bytes of "short", ends in NoVault before a
  // ticket is requested and leaves the old record.
  const Case cases[] = {
      {"no record", [] {}, HandoffError::NoRecord, {}, Left::Unchanged},
      {"a record that is not valid", [this] { keyring.add(record_text("u-42", kOldRefresh) + "x"); },
       HandoffError::NoRecord, {}, Left::Unchanged},
      {"two entries", [this] {
         keyring.add(record_text("u-42", kOldRefresh));
         keyring.add(record_text("u-43", kOldRefresh));
       }, HandoffError::NoVault, {}, Left::Unchanged},
      {"lock held by another shell", [this, with_record] {
         with_record();
         hold_lock();
       }, HandoffError::Busy, {}, Left::Unchanged},
      {"refresh 401", refresh_gives(json_answer(401, {{"error", "expired"}})), HandoffError::Refused,
       refresh_only, Left::Removed},
      {"refresh 403", refresh_gives(json_answer(403, json::object())), HandoffError::Refused, refresh_only,
       Left::Removed},
      {"refresh 500", refresh_gives(json_answer(500, json::object())), HandoffError::Offline, refresh_only,
       Left::Unchanged},
      {"refresh not JSON", refresh_gives(signin::testing::text_answer(200, "<html>")), HandoffError::Offline,
       refresh_only, Left::Unchanged},
      {"refresh with a numeric refreshToken", refresh_gives(json_answer(200, refreshed(kNewAccess, 12345))),
       HandoffError::Offline, refresh_only, Left::Unchanged},
      {"refresh without token", refresh_gives(json_answer(200, {{"refreshToken", kRotated}})),
       HandoffError::Offline, refresh_only, Left::Unchanged},
      {"rotated token not storable", refresh_gives(json_answer(200, refreshed(kNewAccess, "short"))),
       HandoffError::NoVault, refresh_only, Left::Unchanged},
      {"ticket 503", ticket_gives(json_answer(503, json::object())), HandoffError::Offline, both, Left::Rotated},
      {"ticket too short", ticket_gives(json_answer(200, {{"ticket", "abc"}})), HandoffError::Offline, both,
       Left::Rotated},
      {"ticket 401", ticket_gives(json_answer(401, json::object())), HandoffError::Refused, both,
       Left::Removed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    signin::seen_signed_out_at().set(0);
    // Written after reset, which deletes the directory, and with the mark at 0, so a mark of 777
    // can only come from this run.
    write_stamp("777\n");
    c.prepare();
    const std::vector<std::string> before = keyring.secrets();

    const auto [result, output] = run();

    ASSERT_TRUE(std::holds_alternative<HandoffError>(result));
    EXPECT_EQ(std::get<HandoffError>(result), c.error);
    EXPECT_EQ(output.err, "[tirsa-signin] start: own sign-in (" +
                              std::string(signin::handoff_code(c.error)) + ")\n");
    EXPECT_EQ(request_paths(), c.paths);
    // This includes the row with the held lock, so the mark has to be set without owning the lock.
    EXPECT_EQ(signin::seen_signed_out_at().get(), 777) << "the stamp is taken as seen before any failure";
    switch (c.left) {
      case Left::Unchanged: EXPECT_TRUE(keyring.secrets() == before); break;
      case Left::Rotated: EXPECT_TRUE(stored_refresh() == kRotated); break;
      case Left::Removed: EXPECT_TRUE(keyring.secrets().empty()); break;
    }
    if (c.error == HandoffError::Busy) {
      EXPECT_EQ(file_text(lock_path()), "4242\n") << "another holder's lock was touched";
    } else {
      expect_clean(output);
    }
    EXPECT_EQ(file_text(stamp_path()), "777\n") << "the hand-off never writes a sign-out stamp";
  }
}

TEST_F(HandOff, ARefusedSessionIsGoneForTheNextStart) {
  keyring.add(record_text("u-42", kOldRefresh));
  mock.script(kRefreshPath, json::array({json_answer(401, json::object())}));
  // Nothing is reset between the two runs: the second finds the store as the refusal left it, and
  // gives NoRecord instead of Refused.
  EXPECT_EQ(std::get<HandoffError>(run().first), HandoffError::Refused);
  const auto [second, output] = run();
  EXPECT_EQ(std::get<HandoffError>(second), HandoffError::NoRecord);
  EXPECT_EQ(output.err, "[tirsa-signin] start: own sign-in (no-record)\n");
}

}  // namespace
}  // namespace signin_ops_test
