/*
 * Checks how an installer file becomes a command and how that command is started.
 * installer_command chooses the arguments, the PATH search and the executable bit from the file's
 * ending; start_installer takes the result and returns an error or nothing. The start tests launch
 * real processes: a shell script posing as an AppImage writes down its arguments and signal state
 * for the test to read.
 */
#include "commands/update/installer_launch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include "signal_mask_probe.h"
#include "update_test_dir.h"

namespace {

namespace fs = std::filesystem;
using update_test::TempDir;

// The ending is taken from the last path part without regard to letter case, so /t/x.exe/a.deb is
// a .deb. Arguments are list entries and not a shell line, so the spaces and the ';' in "a b;rm
// -rf.deb" stay within one argument.
TEST(InstallerCommand, ByKind) {
  struct Case {
    fs::path file;
    std::vector<std::string> argv;
    bool search_path, make_executable;
  };
  const Case cases[] = {
      {"/t/tirsa-update/Setup.EXE", {"/t/tirsa-update/Setup.EXE", "/S", "/UPDATE", "/R"}, false, false},
      {"tirsa-update/x.msi", {"tirsa-update/x.msi", "/S", "/UPDATE", "/R"}, false, false},
      {"/t/x.AppImage", {"/t/x.AppImage"}, false, true},
      {"/t/x.deb", {"xdg-open", "/t/x.deb"}, true, false},
      {"/t/x.exe/a.deb", {"xdg-open", "/t/x.exe/a.deb"}, true, false},
      {"/t/a b;rm -rf.deb", {"xdg-open", "/t/a b;rm -rf.deb"}, true, false},
  };
  for (const Case& c : cases) {
    const auto command = commands::installer_command(c.file);
    EXPECT_EQ(command.argv, c.argv) << c.file;
    EXPECT_EQ(command.search_path, c.search_path) << c.file;
    EXPECT_EQ(command.make_executable, c.make_executable) << c.file;
  }
}

// Whether the signal is in the mask on the line of /proc/<pid>/status that
// starts with `field`.
bool signal_in(const std::string& status, const std::string& field, int signal) {
  const std::size_t at = status.find(field);
  // A missing line counts as set, so the EXPECT_FALSE checks fail rather than pass on absent data.
  if (at == std::string::npos) return true;
  // stoull skips the blank after the field name and stops at the line's end.
  const unsigned long long mask = std::stoull(status.substr(at + field.size()), nullptr, 16);
  // Signal n is bit n - 1: SIGPIPE, 13 on Linux, is bit 12, or 0x1000.
  return (mask >> (signal - 1)) & 1u;
}

// Waits at most about 10 seconds, 1000 rounds of 10 ms, and returns as soon as the file is there.
bool appears_soon(const fs::path& path) {
  for (int i = 0; i < 1000 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return fs::exists(path);
}

TEST(StartInstaller, AppImageMadeExecutableAndRunWithoutArguments) {
  TempDir tmp;
  const fs::path file = tmp.path() / "x.AppImage";
  const fs::path marker = tmp.path() / "ran";
  // The script writes here and renames at the end, so the marker never appears half written.
  const std::string partial = marker.string() + ".tmp";
  update_test::write_file(file, "#!/bin/sh\n"
                                "echo \"$#:$0\" > '" + partial + "'\n"
                                + commands_test::kPrintSignalMasks + " >> '" + partial + "'\n"
                                "mv '" + partial + "' '" + marker.string() + "'\n"
                                "echo noise\n");
  ::chmod(file.c_str(), 0600);
  // What the shell's process may have set for itself is not handed on.
  struct sigaction ignore{}, previous{};
  // Ignored signals and the signal mask both survive exec, so without a reset the program would
  // begin with SIGPIPE ignored and SIGUSR1 blocked.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  sigset_t blocked, old_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &old_mask);
  // The altered signal state must be in force during this call; it is restored before the checks,
  // so a failing one cannot leak it into later tests.
  const auto failure = commands::start_installer(file, commands::installer_command(file));
  ::pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  ::sigaction(SIGPIPE, &previous, nullptr);

  EXPECT_FALSE(failure.has_value());
  ASSERT_TRUE(appears_soon(marker));
  const std::string seen = update_test::read_file(marker);
  // The first line is "$#:$0": no arguments, and the script's own path.
  EXPECT_EQ(seen.substr(0, seen.find('\n') + 1), "0:" + file.string() + "\n");
  EXPECT_FALSE(signal_in(seen, "SigBlk:", SIGUSR1)) << seen;
  EXPECT_FALSE(signal_in(seen, "SigIgn:", SIGPIPE)) << seen;
  struct stat st{};
  ::stat(file.c_str(), &st);
  // The file started as 0600, so the owner's write bit was taken away as well as the execute bit
  // added.
  EXPECT_EQ(st.st_mode & 07777, 0500u);
}

TEST(StartInstaller, NotRunnableFileReported) {
  TempDir tmp;
  const fs::path file = tmp.path() / "setup.exe";
  // Mode 0644 has no execute bit and an .exe is not made executable, so the start fails with
  // EACCES whatever the file contains.
  update_test::write_file(file, "MZ");
  ::chmod(file.c_str(), 0644);
  auto failure = commands::start_installer(file, commands::installer_command(file));
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->text, "Failed to start installer: Permission denied (os error 13)");

  // Built by hand to search PATH for a name that is not there; the ENOENT still reaches the caller
  // as a return value.
  const commands::InstallerCommand missing{{"no-such-opener-here", file.string()}, true, false};
  failure = commands::start_installer(file, missing);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->text, "Failed to start installer: No such file or directory (os error 2)");
}

}  // namespace
