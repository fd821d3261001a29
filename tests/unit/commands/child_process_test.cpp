/*
 * Starts real programs to check how commands::run_and_wait, run_and_wait_at_most and
 * start_detached report the outcome. A result has three forms: spawn_error holds an errno when the
 * program could not be started, exited with exit_status describes a normal end, and neither is set
 * when a signal ended the child or the wait ran out. The tests need a POSIX sh and a mounted
 * /proc.
 */
#include "commands/child_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "update_test_dir.h"

namespace {

using namespace std::chrono_literals;

TEST(ChildProcess, RunsAnArgumentVectorAndReportsHowItEnded) {
  const commands::ChildSetup quiet{.search_path = true, .discard_output = true};
  commands::ChildResult result = commands::run_and_wait({"true"}, quiet);
  EXPECT_EQ(result.spawn_error, 0);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 0);

  // The arguments reach the program one by one, shell characters and all.
  result = commands::run_and_wait({"sh", "-c", "test \"$1\" = 'a b;$(x)'", "sh", "a b;$(x)"}, quiet);
  // sh -c puts the word after the script into $0, so the last argument is $1. The test passes only
  // if it arrived as one word with $(x) not run.
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 0);

  result = commands::run_and_wait({"sh", "-c", "exit 3"}, {.search_path = true});
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 3);

  // $$ is the shell's own pid, so the child dies by a signal: it did start, but has no exit
  // status.
  result = commands::run_and_wait({"sh", "-c", "kill -TERM $$"}, quiet);
  EXPECT_EQ(result.spawn_error, 0);
  EXPECT_FALSE(result.exited);

  // Without the search path a bare name is not found.
  EXPECT_EQ(commands::run_and_wait({"true"}, {.discard_output = true}).spawn_error, ENOENT);
  result = commands::run_and_wait({"no-such-program-for-speech"}, quiet);
  EXPECT_EQ(result.spawn_error, ENOENT);
  // start_detached returns the errno itself, so a failed start is known to the caller although
  // nobody waits for the child.
  EXPECT_EQ(commands::start_detached({"no-such-program-for-speech"}, quiet), ENOENT);
}

// The state letter of /proc/<pid>/stat ('Z' for a zombie), or 0 once it is gone.
char process_state(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  // The name in parentheses may itself contain spaces or a closing parenthesis, so the search runs
  // from the end. In "12 (a) b) S 1" the last one is followed by a space and then the state.
  const std::size_t after_name = text.rfind(')');
  return after_name == std::string::npos || after_name + 2 >= text.size() ? 0 : text[after_name + 2];
}

TEST(ChildProcess, BoundedWaitLeavesASlowChildToBeCollectedInTheBackground) {
  const commands::ChildSetup quiet{.search_path = true, .discard_output = true};
  commands::ChildResult result = commands::run_and_wait_at_most({"sh", "-c", "exit 4"}, quiet, 10s);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 4);

  update_test::TempDir tmp;
  const std::filesystem::path pid_file = tmp.path() / "pid";
  // exec replaces the shell with sleep under the same pid, so the pid in the file is that of the
  // child being waited for.
  const std::string script = "echo $$ > '" + pid_file.string() + "'; exec sleep 3";
  const auto started = std::chrono::steady_clock::now();
  result = commands::run_and_wait_at_most({"sh", "-c", script}, quiet, 50ms);
  // Well before the child's 3 s, however loaded the machine.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
  EXPECT_EQ(result.spawn_error, 0);
  EXPECT_FALSE(result.exited);

  std::string pid;
  // The wait may have ended before the shell wrote its pid, so the file is polled for up to 500 *
  // 10 ms = 5 s.
  for (int i = 0; i < 500 && pid.empty(); ++i) {
    std::ifstream(pid_file) >> pid;
    if (pid.empty()) std::this_thread::sleep_for(10ms);
  }
  ASSERT_FALSE(pid.empty());
  // Once it ends it is collected: it does not stay a zombie.
  char state = process_state(pid);
  // Up to 10 s, well over the child's 3 s. A child that nobody collects would keep its /proc entry
  // with state Z, and the loop would run out.
  for (int i = 0; i < 1000 && state != 0; ++i) {
    std::this_thread::sleep_for(10ms);
    state = process_state(pid);
  }
  EXPECT_EQ(state, 0);
  EXPECT_EQ(commands::run_and_wait_at_most({"no-such-program-for-speech"}, quiet, 1s).spawn_error, ENOENT);
}

TEST(ChildProcess, ChildGetsNoDescriptorOfOursBeyondTheStandardThree) {
  const int kept = ::open("/dev/null", O_RDONLY);  // without close-on-exec
  // Also catches a failed open, which gives -1. A number below 3 would be a standard stream, which
  // the child is meant to have.
  ASSERT_GE(kept, 3);
  const std::string check = "test ! -e /proc/self/fd/" + std::to_string(kept);
  const commands::ChildResult result = commands::run_and_wait({"sh", "-c", check}, {.search_path = true});
  ::close(kept);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 0);
}

}  // namespace
