// The single-sign-on calls against the mock platform: how answers are judged,
// the members each reply needs, and the exact requests on the wire.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "build_settings.h"
#include "mock_platform.h"
#include "signin/sso_calls.h"
#include "signin/sso_client.h"
#include "sso_call_runner.h"
#include "test_network.h"

namespace signin::testing {
namespace {

using nlohmann::json;
using std::chrono::steady_clock;

// Unlike run_call, which sends a fixed access token, this lets a test choose the token.
std::optional<SsoError> ticket_error(SsoClient& client, std::string_view access) {
  const auto result = mint_ticket(client, access);
  if (const auto* e = std::get_if<SsoError>(&result)) return *e;
  return std::nullopt;
}

class SsoCalls : public TestNetworkTest {
 protected:
  void SetUp() override {
    TestNetworkTest::SetUp();
    // Drops what earlier tests scripted and sent, so tests that count requests or expect none
    // start from an empty record.
    mock.reset();
  }
  MockPlatform mock;
  std::unique_ptr<SsoClient> client = signin_http_client();
};

// Every answer carries a body that the call would accept, so an error can only come from the
// status. Any 2xx goes on to the body, 401 and 403 mean Unauthorized, and every other status in
// the table means Unavailable.
TEST_F(SsoCalls, StatusDecidesBeforeTheBody) {
  struct Row {
    int status;
    std::optional<SsoError> expected;
  };
  const Row rows[] = {
      {200, std::nullopt},
      {201, std::nullopt},
      {299, std::nullopt},
      {401, SsoError::Unauthorized},
      {403, SsoError::Unauthorized},
      {400, SsoError::Unavailable},
      {404, SsoError::Unavailable},
      {409, SsoError::Unavailable},
      {500, SsoError::Unavailable},
      {503, SsoError::Unavailable},
      {302, SsoError::Unavailable},  // redirects are not followed
  };
  for (const Call call : {Call::Ticket, Call::ClientSession, Call::Refresh}) {
    for (const Row& row : rows) {
      json answer = json_answer(row.status, valid_reply(call));
      // The redirect gets a real target, so a client that followed it would leave a request to
      // /elsewhere, which the check after the loops would find.
      if (row.status == 302) answer["headers"] = {{"Location", "/elsewhere"}};
      mock.script(call_path(call), json::array({answer}));
      EXPECT_EQ(run_call(*client, call), row.expected) << call << " answered " << row.status;
    }
  }
  EXPECT_TRUE(mock.requests("/elsewhere").empty());
}

// The mock holds back the whole body for 20 seconds. A call that waited for it would miss the
// 2-second limit, so the error has to be returned once the status is known.
TEST_F(SsoCalls, RefusalsAndFailuresDoNotWaitForTheirBody) {
  for (const int status : {401, 403, 500}) {
    mock.script("/api/sso/ticket",
                json::array({{{"status", status}, {"body", "some body text"},
                              {"body_stall_after", 0}, {"stall_seconds", 20}}}));
    const auto start = steady_clock::now();
    EXPECT_NE(run_call(*client, Call::Ticket), std::nullopt);
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(2)) << status;
  }
}

// Whitespace around the value is allowed, but other text after it is not, even when the value
// itself is complete. Arrays, strings and null are valid JSON and still refused, because the reply
// must be an object.
TEST_F(SsoCalls, SuccessfulAnswerMustHoldOneJsonValue) {
  struct Row {
    const char* body;
    std::optional<SsoError> expected;
  };
  const Row rows[] = {
      {"", SsoError::BadResponse},
      {"not json", SsoError::BadResponse},
      {"[1,2]", SsoError::BadResponse},
      {"\"a string\"", SsoError::BadResponse},
      {"null", SsoError::BadResponse},
      {R"({"ticket":"T-0123456789abcd"} trailing)", SsoError::BadResponse},
      {R"({"ticket":"T-0123456789abcd")", SsoError::BadResponse},
      {" \r\n\t{\"ticket\":\"T-0123456789abcd\"}\n ", std::nullopt},
  };
  for (const Row& row : rows) {
    mock.script("/api/sso/ticket", json::array({text_answer(200, row.body)}));
    EXPECT_EQ(run_call(*client, Call::Ticket), row.expected) << "body: " << row.body;
  }
  // 204 passes the status check as a 2xx, but its empty body is not a JSON value, so the result is
  // BadResponse and not Unavailable.
  mock.script("/api/sso/ticket", json::array({json{{"status", 204}}}));
  EXPECT_EQ(run_call(*client, Call::Ticket), SsoError::BadResponse) << "204 without a body";
}

struct ReplyRow {
  const char* name;
  json reply;
  bool accepted;
};

// Every row is answered with status 200, so acceptance depends on the members alone, and a refused
// row must give BadResponse and no other error.
void expect_replies(MockPlatform& mock, SsoClient& client, Call call, const std::vector<ReplyRow>& rows) {
  for (const ReplyRow& row : rows) {
    mock.script(call_path(call), json::array({json_answer(200, row.reply)}));
    // The explicit std::optional gives both branches a common type; std::nullopt and a bare
    // SsoError have none.
    const std::optional<SsoError> expected =
        row.accepted ? std::nullopt : std::optional(SsoError::BadResponse);
    EXPECT_EQ(run_call(client, call), expected) << call << ": " << row.name;
  }
}

TEST_F(SsoCalls, TicketReplyNeedsAStringOfSixteenBytes) {
  expect_replies(mock, *client, Call::Ticket,
                 {{"16 bytes", {{"ticket", "0123456789abcdef"}}, true},
                  {"15 bytes", {{"ticket", "0123456789abcde"}}, false},
                  {"16 bytes in 8 characters", {{"ticket", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"}}, true},
                  {"number", {{"ticket", 1234567890123456789}}, false},
                  {"null", {{"ticket", nullptr}}, false},
                  {"missing", {{"token", "0123456789abcdef"}}, false},
                  {"other members ignored", {{"ticket", "0123456789abcdef"}, {"x", {1, 2}}}, true}});
}

// The quotes are escaped in the reply, so this fails if the ticket is cut from the raw text
// without undoing the JSON escapes.
TEST_F(SsoCalls, TicketIsTheReplysString) {
  mock.script("/api/sso/ticket", json::array({json_answer(200, {{"ticket", "T-\"quoted\"-0123456789"}})}));
  const auto ticket = mint_ticket(*client, "access-token");
  // Stops the test on an error result, where std::get would throw.
  ASSERT_TRUE(std::holds_alternative<std::string>(ticket));
  EXPECT_TRUE(std::get<std::string>(ticket) == "T-\"quoted\"-0123456789");
}

// The user id must be a string that is not empty, whereas the two tokens need only be strings: ""
// passes for them. The ticket's 16-byte minimum does not apply here.
TEST_F(SsoCalls, ClientSessionReplyNeedsAUserIdAndTwoTokenStrings) {
  const json good = valid_reply(Call::ClientSession);
  // Both helpers change a copy of the good reply, so each row differs from it in one top-level
  // member and a refusal can be traced to that member.
  const auto with = [&](const char* key, const json& value) {
    json reply = good;
    reply[key] = value;
    return reply;
  };
  const auto without = [&](const char* key) {
    json reply = good;
    reply.erase(key);
    return reply;
  };
  expect_replies(mock, *client, Call::ClientSession,
                 {{"complete", good, true},
                  {"user missing", without("user"), false},
                  {"user a string", with("user", "u-7"), false},
                  {"user an array", with("user", json::array({"u-7"})), false},
                  {"id missing", with("user", {{"name", "u-7"}}), false},
                  {"id empty", with("user", {{"id", ""}}), false},
                  {"id a number", with("user", {{"id", 7}}), false},
                  {"token empty", with("token", ""), true},
                  {"refreshToken empty", with("refreshToken", ""), true},
                  {"token missing", without("token"), false},
                  {"token null", with("token", nullptr), false},
                  {"refreshToken missing", without("refreshToken"), false},
                  {"refreshToken a number", with("refreshToken", 5), false}});
}

// Each member has a different value, so swapped tokens would show. The user's extra name does not
// disturb the reading.
TEST_F(SsoCalls, ClientSessionCopiesTheReply) {
  mock.script("/api/sso/client-session",
              json::array({json_answer(200, {{"user", {{"id", "user-42"}, {"name", "N"}}},
                                             {"token", "access-2"},
                                             {"refreshToken", "refresh-0123456789"}})}));
  const auto session = client_session(*client, "T-0123456789abcd");
  ASSERT_TRUE(std::holds_alternative<ClientSession>(session));
  const ClientSession& s = std::get<ClientSession>(session);
  EXPECT_EQ(s.user_id, "user-42");
  EXPECT_TRUE(s.token == "access-2" && s.refresh_token == "refresh-0123456789");
}

// No user is needed, unlike in the client-session reply, and empty token strings are accepted here
// too.
TEST_F(SsoCalls, RefreshReplyNeedsTwoTokenStrings) {
  expect_replies(mock, *client, Call::Refresh,
                 {{"complete", {{"token", "a"}, {"refreshToken", "r"}}, true},
                  {"both empty", {{"token", ""}, {"refreshToken", ""}}, true},
                  {"refreshToken null", {{"token", "a"}, {"refreshToken", nullptr}}, false},
                  {"refreshToken missing", {{"token", "a"}}, false},
                  {"token missing", {{"refreshToken", "r"}}, false},
                  {"token a number", {{"token", 1}, {"refreshToken", "r"}}, false}});
  // The new refresh token differs from the one sent, so handing back the old token would fail.
  mock.script("/api/auth/refresh",
              json::array({json_answer(200, {{"token", "access-3"}, {"refreshToken", "rotated-0123456789"}})}));
  const auto tokens = refresh_session(*client, "R-0123456789abcd");
  ASSERT_TRUE(std::holds_alternative<RefreshedTokens>(tokens));
  const RefreshedTokens& t = std::get<RefreshedTokens>(tokens);
  EXPECT_TRUE(t.token == "access-3" && t.refresh_token == "rotated-0123456789");
}

TEST_F(SsoCalls, RequestsOnTheWire) {
  // One client for all four calls, as one operation uses it.
  mint_ticket(*client, "  access token  ");
  // Results are ignored, since this test looks only at what was sent. The quotes in the next token
  // and the "+/=" in the last one check JSON escaping on the wire.
  client_session(*client, "ticket-0123456789");
  refresh_session(*client, "refresh-\"q\"-0123456789");
  logout_session(*client, "refresh-0123456789+/=");

  struct Expected {
    const char* path;
    std::string body;
    std::vector<std::string> authorization;
  };
  // Only the ticket call sends Authorization; the others carry their secret in the body. The
  // access token is not trimmed: "Bearer " plus its two leading spaces gives three spaces in a
  // row.
  const Expected expected[] = {
      {"/api/sso/ticket", R"({"panel":"teqa-desktop"})", {"Bearer   access token  "}},
      {"/api/sso/client-session", R"({"ticket":"ticket-0123456789"})", {}},
      {"/api/auth/refresh", R"({"refreshToken":"refresh-\"q\"-0123456789"})", {}},
      {"/api/auth/logout", R"({"everywhere":true,"refreshToken":"refresh-0123456789+/="})", {}},
  };
  // Without a path this returns the requests of all calls in order, so index i pairs each with its
  // expected row. The size is asserted first because the loop indexes expected by it.
  const std::vector<RecordedRequest> seen = mock.requests();
  ASSERT_EQ(seen.size(), std::size(expected));
  for (size_t i = 0; i < seen.size(); ++i) {
    const RecordedRequest& r = seen[i];
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, expected[i].path);
    // Compared inside EXPECT_TRUE so that a failure does not print the tokens in the body; the
    // Authorization check below does the same.
    EXPECT_TRUE(r.body == expected[i].body) << "body bytes differ";
    // Comparing whole lists also proves that the header was sent exactly once.
    EXPECT_EQ(r.header_values("User-Agent"), std::vector<std::string>{"TirsaDesktop-Signin/0.1.0"});
    EXPECT_EQ(r.header_values("Accept"), std::vector<std::string>{"*/*"});
    EXPECT_EQ(r.header_values("Content-Type"), std::vector<std::string>{"application/json"});
    EXPECT_EQ(r.header_values("Content-Length"), std::vector<std::string>{std::to_string(r.body.size())});
    EXPECT_TRUE(r.header_values("Authorization") == expected[i].authorization) << "Authorization differs";
    // libcurl can add "Expect: 100-continue" to a POST by itself, which would make it wait for an
    // interim answer before sending the body.
    EXPECT_TRUE(r.header_values("Expect").empty());
    EXPECT_EQ(r.header_values("Host"), std::vector<std::string>{build_settings::kPanelHost});
  }
}

// The token is checked before anything is sent, so the error is Unavailable, not the Unauthorized
// of a server's refusal, and the mock must have seen no request on any path.
TEST_F(SsoCalls, AccessTokenWithControlBytesIsNeverSent) {
  const std::string tokens[] = {"token\n",   "tok\ren",   "a\r\nX-Injected: 1", std::string("a\0b", 3),
                                "\x01token", "token\x1f", "token\x7f"};
  for (const std::string& token : tokens) {
    EXPECT_EQ(ticket_error(*client, token), SsoError::Unavailable);
  }
  EXPECT_TRUE(mock.requests().empty());
}

// Tab is the one control byte that header values may hold, and it must arrive unchanged, neither
// dropped nor turned into a space.
TEST_F(SsoCalls, AccessTokenWithTabIsSent) {
  EXPECT_EQ(ticket_error(*client, "a\tb"), std::nullopt);
  const std::vector<RecordedRequest> seen = mock.requests("/api/sso/ticket");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].header_values("Authorization") == std::vector<std::string>{"Bearer a\tb"});
}

// The answers are two error statuses and a 200 whose body stalls for 20 seconds; none may hold the
// call up for 2 seconds. The final count shows that each request really reached the mock, so a
// quick return does not come from skipping the call.
TEST_F(SsoCalls, LogoutReadsNothingAndNeverFails) {
  for (const json& answer : {json{{"status", 500}}, json{{"status", 401}},
                             json{{"status", 200}, {"body", "x"}, {"body_stall_after", 0},
                                  {"stall_seconds", 20}}}) {
    mock.script("/api/auth/logout", json::array({answer}));
    const auto start = steady_clock::now();
    logout_session(*client, "refresh-0123456789");
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(2)) << answer.dump();
  }
  EXPECT_EQ(mock.requests("/api/auth/logout").size(), 3u);
}

}  // namespace
}  // namespace signin::testing
