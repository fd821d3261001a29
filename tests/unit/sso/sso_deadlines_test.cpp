// The client's deadlines: 8 s to an answer's status and headers, then 8 s more,
// counted from the start of the read, for a successful answer's body.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "mock_platform.h"
#include "signin/sso_client.h"
#include "sso_call_runner.h"
#include "test_network.h"

namespace signin::testing {
namespace {

using nlohmann::json;
using std::chrono::duration;
using Seconds = duration<double>;

class SsoDeadlines : public TestNetworkTest {
 protected:
  void SetUp() override {
    TestNetworkTest::SetUp();
    mock.reset();
  }

  // Runs a ticket call against `answer`; its error and how long it took.
  std::pair<std::optional<SsoError>, double> timed_ticket_call(const json& answer) {
    mock.script("/api/sso/ticket", json::array({answer}));
    const auto client = signin_http_client();
    const auto start = std::chrono::steady_clock::now();
    const std::optional<SsoError> error = run_call(*client, Call::Ticket);
    return {error, Seconds(std::chrono::steady_clock::now() - start).count()};
  }

  MockPlatform mock;
  const json reply = valid_reply(Call::Ticket);
};

TEST_F(SsoDeadlines, ServerThatNeverAnswersIsUnavailableAfterEightSeconds) {
  const auto [error, seconds] = timed_ticket_call({{"never_answer", true}});
  EXPECT_EQ(error, SsoError::Unavailable);
  EXPECT_GT(seconds, 7.5);
  EXPECT_LT(seconds, 10.0);
}

TEST_F(SsoDeadlines, StalledBodyIsBadResponseEightSecondsAfterTheReadBegan) {
  const auto [error, seconds] = timed_ticket_call(
      {{"status", 200}, {"body", reply}, {"body_stall_after", 5}, {"stall_seconds", 30}});
  EXPECT_EQ(error, SsoError::BadResponse);
  EXPECT_GT(seconds, 7.5);
  EXPECT_LT(seconds, 10.0);
}

TEST_F(SsoDeadlines, BodyDeadlineStartsWhenTheHeadersHaveArrived) {
  // Headers after 5 s, the body's end 5 s later: 10 s in all, inside both deadlines.
  const auto [error, seconds] = timed_ticket_call({{"status", 200},
                                                   {"body", reply},
                                                   {"delay_before_headers", 5},
                                                   {"body_stall_after", 5},
                                                   {"stall_seconds", 5}});
  EXPECT_EQ(error, std::nullopt);
  EXPECT_GT(seconds, 9.5);
  EXPECT_LT(seconds, 12.0);
}

TEST_F(SsoDeadlines, LateHeadersThenStalledBodyEndAboutThirteenSecondsIn) {
  const auto [error, seconds] = timed_ticket_call({{"status", 200},
                                                   {"body", reply},
                                                   {"delay_before_headers", 5},
                                                   {"body_stall_after", 5},
                                                   {"stall_seconds", 30}});
  EXPECT_EQ(error, SsoError::BadResponse);
  EXPECT_GT(seconds, 12.5);
  EXPECT_LT(seconds, 15.0);
}

}  // namespace
}  // namespace signin::testing
