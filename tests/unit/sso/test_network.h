// Guard of the tests that talk HTTPS: they run only inside run-in-testnet, where
// the platform's hosts resolve to loopback and the mock platform answers.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace signin::testing {

// Empty when this process is inside the test namespace; otherwise why not.
std::string outside_test_network();

// Base of every fixture whose test may send a request to the platform's host.
class TestNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = outside_test_network();
    ASSERT_TRUE(why.empty()) << why << "; run this test through tests/e2e/run-in-testnet";
  }
};

}  // namespace signin::testing
