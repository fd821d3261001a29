#include "commands/child_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ChildProcess, RunsAnArgumentVectorAndReportsHowItEnded) {
  const commands::ChildSetup quiet{.search_path = true, .discard_output = true};
  commands::ChildResult result = commands::run_and_wait({"true"}, quiet);
  EXPECT_EQ(result.spawn_error, 0);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 0);

  // The arguments reach the program one by one, shell characters and all.
  result = commands::run_and_wait({"sh", "-c", "test \"$1\" = 'a b;$(x)'", "sh", "a b;$(x)"}, quiet);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 0);

  result = commands::run_and_wait({"sh", "-c", "exit 3"}, {.search_path = true});
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 3);

  result = commands::run_and_wait({"sh", "-c", "kill -TERM $$"}, quiet);
  EXPECT_EQ(result.spawn_error, 0);
  EXPECT_FALSE(result.exited);

  // Without the search path a bare name is not found.
  EXPECT_EQ(commands::run_and_wait({"true"}, {.discard_output = true}).spawn_error, ENOENT);
  result = commands::run_and_wait({"no-such-program-for-speech"}, quiet);
  EXPECT_EQ(result.spawn_error, ENOENT);
  EXPECT_EQ(commands::start_detached({"no-such-program-for-speech"}, quiet), ENOENT);
}

TEST(ChildProcess, ChildGetsNoDescriptorOfOursBeyondTheStandardThree) {
  const int kept = ::open("/dev/null", O_RDONLY);  // without close-on-exec
  ASSERT_GE(kept, 3);
  const std::string check = "test ! -e /proc/self/fd/" + std::to_string(kept);
  const commands::ChildResult result = commands::run_and_wait({"sh", "-c", check}, {.search_path = true});
  ::close(kept);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 0);
}

}  // namespace
