#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "signin/signin_dir.h"
#include "signin/signin_switch.h"
#include "test_support.h"

namespace {

using signin_test::ScopedEnv;

TEST(SharedSigninEnabled, OnlyATrimmedZeroSwitchesItOff) {
  struct Case {
    std::optional<std::string> value;
    bool enabled;
  };
  const Case cases[] = {
      {std::nullopt, true},
      {"", true},
      {"0", false},
      {"  0 \t\n", false},
      {"\u00a00\u3000", false},  // Unicode White_Space around it
      {"00", true},
      {"false", true},
      {"off", true},
      {"1", true},
      {"0 0", true},
      {"\xff"
       "0",
       true},  // not UTF-8
  };
  for (const Case& c : cases) {
    ScopedEnv env("TIRSA_SHARED_SIGNIN", c.value);
    EXPECT_EQ(signin::shared_signin_enabled(), c.enabled) << (c.value ? "\"" + *c.value + "\"" : "unset");
  }
}

TEST(HomeHash, MatchesTheLowHalfOfFnv1a) {
  EXPECT_EQ(signin::home_hash(""), 0x84222325u);
  EXPECT_EQ(signin::home_hash("/root"), 0xd5b83f0au);
  EXPECT_EQ(signin::home_hash("/home/user"), 0x09ba673du);
}

struct DirCase {
  std::optional<std::string> signin_dir, runtime, tmpdir, home;
  std::string expected;
};

TEST(SigninDir, FollowsTheEnvironment) {
  const DirCase cases[] = {
      {"/x/given", "/run/u", "/t", "/root", "/x/given"},
      {"relative dir", "/run/u", std::nullopt, "/root", "relative dir"},
      {"", "/run/u", "/t", "/root", "/run/u/tirsa-signin-d5b83f0a"},
      {std::nullopt, "/run/u", "/t", "/home/user", "/run/u/tirsa-signin-09ba673d"},
      {std::nullopt, "", "/t", "/root", "/t/tirsa-signin-d5b83f0a"},
      {std::nullopt, std::nullopt, std::nullopt, "/root", "/tmp/tirsa-signin-d5b83f0a"},
      {std::nullopt, std::nullopt, "", "/root", "/tmp/tirsa-signin-d5b83f0a"},
      {std::nullopt, "/run/u", std::nullopt, std::nullopt, "/run/u/tirsa-signin-84222325"},
      {std::nullopt, "/run/u", std::nullopt, "", "/run/u/tirsa-signin-84222325"},
      {std::nullopt, "/run/u", std::nullopt, "/home/\xc3(", "/run/u/tirsa-signin-84222325"},
      // The directory need not be UTF-8: its bytes are used as they are.
      {"/x/\xff\xfe", "/run/u", std::nullopt, "/root", "/x/\xff\xfe"},
  };
  for (const DirCase& c : cases) {
    ScopedEnv a("TIRSA_SIGNIN_DIR", c.signin_dir);
    ScopedEnv b("XDG_RUNTIME_DIR", c.runtime);
    ScopedEnv d("TMPDIR", c.tmpdir);
    ScopedEnv e("HOME", c.home);
    EXPECT_EQ(signin::signin_dir().native(), c.expected);
  }
}

}  // namespace
