/*
 * Exercises the address check for an app window, the lookup of the running executable and the
 * start of a program copy. The start is tested with a real child: a shell script in a temporary
 * directory records its argument count, its first argument and its signal masks, and the tests
 * compare that record. Because start_app_copy hands back an optional error and not the child's
 * output, the helper polls for the record file.
 */
#include "commands/window/window_app.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "signal_mask_probe.h"

namespace {

constexpr std::string_view kPanel = "https://panel.example/app/alerts?standalone=1&sv=1.1.0.15";

TEST(AppWindow, AddressTextsAndForm) {
  // Results and error texts share one expected column. The first row passes and comes back in
  // serialised form, with the host in lower case and a slash added; the other two are refused.
  const std::pair<std::string_view, std::string> cases[] = {
      {"https://PANEL.example", "https://panel.example/"},
      {"nothing", "bad address"},
      {"http://panel.example/", "foreign host refused"},
  };
  for (const auto& [address, expected] : cases) {
    auto result = commands::app_window_address(kPanel, address);
    if (auto* error = std::get_if<commands::CommandError>(&result)) {
      EXPECT_EQ(error->text, expected);
    } else {
      EXPECT_EQ(std::get<std::string>(result), expected);
    }
  }
  auto broken = commands::app_window_address("no address", "https://panel.example/");
  ASSERT_TRUE(std::holds_alternative<commands::CommandError>(broken));
  EXPECT_EQ(std::get<commands::CommandError>(broken).text, "tirsa_open_app_window: no panel address");
}

TEST(AppWindow, OwnExecutableIsTheRunningProgram) {
  auto path = commands::own_executable_path();
  ASSERT_TRUE(std::holds_alternative<std::string>(path));
  EXPECT_NE(std::get<std::string>(path).find("commands_tests"), std::string::npos);
}

// Starts a script that records its arguments and its signal state, and gives
// what it recorded.
std::string record_of_started_script(const std::string& argument) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("window-app-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path script = dir / "record";
  const std::filesystem::path out = dir / "record.out";
  // The script writes under a temporary name and renames it, so the polling loop cannot pick up a
  // half-written record. The stream must be closed before the start, which the end of this
  // statement does, because Linux refuses to execute a file that is open for writing.
  std::ofstream(script) << "#!/bin/sh\n"
                           "{ printf '%s|%s\\n' \"$#\" \"$1\"; " << commands_test::kPrintSignalMasks << "; } "
                           "> \"$0.out.tmp\" && mv \"$0.out.tmp\" \"$0.out\"\n";
  // A file created by ofstream has no execute permission, and without it the start would fail.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  if (auto failure = commands::start_app_copy(script.string(), argument)) return "start failed: " + failure->text;
  // Waits at most 500 times 10 ms, about five seconds. If the record does not appear, the stream
  // below fails to open and the helper gives an empty string, which the callers' checks reject.
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(out);
  std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(dir);
  return seen;
}

TEST(AppWindow, CopyGetsExactlyTheOneArgumentWithoutAShell) {
  // A shell would split this text at the space, run the part in $( ) and end the command at the
  // semicolon. The record must show a count of 1 and the text unchanged.
  const std::string argument = "https://panel.example/a b?c=$(id);touch x&d='e'";
  const std::string seen = record_of_started_script(argument);
  EXPECT_EQ(seen.substr(0, seen.find('\n')), "1|" + argument);
}

TEST(AppWindow, CopyStartsWithDefaultSignalsWhateverThisProcessSet) {
  // Blocked signals and ignored signals are both inherited across fork and exec, so a child that
  // shows neither proves that the start resets them. The old mask and handler are put back before
  // the checks, so a failed assertion cannot leave them changed for later tests.
  sigset_t blocked, before;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &blocked, &before);
  auto* old_pipe = std::signal(SIGPIPE, SIG_IGN);
  const std::string seen = record_of_started_script("https://panel.example/");
  std::signal(SIGPIPE, old_pipe);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);

  EXPECT_NE(seen.find("SigBlk:\t0000000000000000\n"), std::string::npos) << seen;
  const auto ignored = seen.find("SigIgn:\t");
  ASSERT_NE(ignored, std::string::npos) << seen;
  // The label with its tab is 8 characters long and 16 hex digits follow. Signal n is bit n - 1 of
  // the mask, so SIGPIPE, 13 on Linux, is bit 12 or 0x1000.
  const unsigned long long mask = std::stoull(seen.substr(ignored + 8, 16), nullptr, 16);
  EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << seen;
}

TEST(AppWindow, StartFailureGivesTheSystemErrorText) {
  auto failure = commands::start_app_copy("/nonexistent/program", "https://panel.example/");
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->text, "No such file or directory (os error 2)");
}

}  // namespace
