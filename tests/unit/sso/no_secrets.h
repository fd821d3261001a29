// Checks that captured output holds none of the secrets a test used, without ever
// printing them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace signin::testing {

inline void expect_no_secrets(std::string_view output, const std::vector<std::string>& secrets) {
  for (size_t i = 0; i < secrets.size(); ++i) {
    if (secrets[i].empty()) continue;
    EXPECT_TRUE(output.find(secrets[i]) == std::string_view::npos)
        << "captured output holds secret number " << i << " of this test";
  }
}

}  // namespace signin::testing
