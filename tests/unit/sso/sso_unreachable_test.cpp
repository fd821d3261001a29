// The calls when no usable server is there: a closed port, a server whose
// connection backlog is full, and a server whose certificate comes from a CA that
// the system does not trust.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

#include "mock_platform.h"
#include "signin/sso_calls.h"
#include "signin/sso_client.h"
#include "sso_call_runner.h"
#include "test_network.h"

namespace signin::testing {
namespace {

using Seconds = std::chrono::duration<double>;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return Seconds(std::chrono::steady_clock::now() - start).count();
}

// A listener on 127.0.0.1:443 that never accepts, with its backlog filled by
// connections of its own, so that a further connection attempt gets no answer.
class FullBacklog {
 public:
  FullBacklog() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(443);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 0) != 0)
      return;
    // Connect until an attempt stays pending: the queue is then full.
    for (int i = 0; i < 16; ++i) {
      const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      fillers_.push_back(s);
      connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
      pollfd p{s, POLLOUT, 0};
      if (poll(&p, 1, 300) == 0) {
        ready_ = true;
        return;
      }
    }
  }
  ~FullBacklog() {
    for (const int s : fillers_) close(s);
    if (listener_ >= 0) close(listener_);
  }
  bool ready() const { return ready_; }

 private:
  int listener_ = -1;
  std::vector<int> fillers_;
  bool ready_ = false;
};

using SsoNoServer = TestNetworkTest;

TEST_F(SsoNoServer, ClosedPortIsUnavailableAtOnce) {
  const auto client = signin_http_client();
  for (const Call call : {Call::Ticket, Call::ClientSession, Call::Refresh}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run_call(*client, call), SsoError::Unavailable) << call;
    EXPECT_LT(seconds_since(start), 2.0) << call;
  }
  const auto start = std::chrono::steady_clock::now();
  logout_session(*client, "refresh-0123456789");
  EXPECT_LT(seconds_since(start), 2.0);
}

TEST_F(SsoNoServer, FullBacklogIsUnavailableAfterTheFourSecondConnectTimeOut) {
  const FullBacklog backlog;
  ASSERT_TRUE(backlog.ready()) << "could not fill the backlog of 127.0.0.1:443";
  const auto client = signin_http_client();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run_call(*client, Call::Ticket), SsoError::Unavailable);
  const double seconds = seconds_since(start);
  EXPECT_GT(seconds, 3.5);
  EXPECT_LT(seconds, 6.0);
}

using SsoForeignCa = TestNetworkTest;

TEST_F(SsoForeignCa, CertificateOfAnotherCaIsRefused) {
  const auto client = signin_http_client();
  for (const Call call : {Call::Ticket, Call::ClientSession, Call::Refresh})
    EXPECT_EQ(run_call(*client, call), SsoError::Unavailable) << call;
  logout_session(*client, "refresh-0123456789");
  // The mock, asked with its own CA, saw not one request get through.
  MockPlatform mock(std::string(std::getenv("E2E_WORKDIR")) + "/foreign-ca.pem");
  EXPECT_TRUE(mock.requests().empty());
}

}  // namespace
}  // namespace signin::testing
