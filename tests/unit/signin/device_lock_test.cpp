/*
 * Exercises the directory lock of signin::acquire_device_lock on real files in temporary
 * directories and against the real clock. An attempt gives either a DeviceLock or a LockError;
 * expect_held and expect_error unwrap the one a test wants and report the other. Age is faked by
 * rewriting the lock file's modification time with set_mtime, so no test has to sit out the twenty
 * seconds after which a file counts as stale. Files made by touch hold "other" instead of a
 * process id, so reading the lock file back tells who made it.
 */
#include "signin/device_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "test_support.h"

namespace {

using namespace std::chrono_literals;
using signin::DeviceLock;
using signin::LockError;
using signin_test::TempDir;

timespec ts(int64_t sec, long nsec) { return timespec{static_cast<time_t>(sec), nsec}; }

// Sets the modification time of `p` itself (not of a link's target) to now + offset.
void set_mtime(const std::filesystem::path& p, std::chrono::nanoseconds offset) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Adds in whole nanoseconds so that a negative offset borrows from the seconds by itself: 1000.5
  // s with -19'900ms becomes 980'600'000'000 ns, which splits into 980 s and 600'000'000 ns. The
  // split needs a sum that is not negative, because % would otherwise give a negative nanosecond
  // part.
  int64_t ns = int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec + offset.count();
  timespec t = ts(ns / 1'000'000'000, static_cast<long>(ns % 1'000'000'000));
  // utimensat takes the access time first and the modification time second; both get the same
  // value.
  timespec times[2] = {t, t};
  // Without AT_SYMLINK_NOFOLLOW the link test below would age the link's target instead of the
  // link.
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// A file that cannot be opened reads as an empty string, which matches none of the contents
// expected here.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void touch(const std::filesystem::path& p) { std::ofstream(p) << "other\n"; }

DeviceLock& expect_held(std::variant<DeviceLock, LockError>& result) {
  // ADD_FAILURE only records the error text; std::get then throws and so ends the test. The
  // returned reference points into `result`, which must outlive it.
  if (auto* e = std::get_if<LockError>(&result)) ADD_FAILURE() << "lock not taken: " << e->text;
  return std::get<DeviceLock>(result);
}

// A failed ASSERT leaves this helper only, and the calling test goes on.
void expect_error(const std::variant<DeviceLock, LockError>& result, LockError::Kind kind) {
  ASSERT_TRUE(std::holds_alternative<LockError>(result)) << "lock taken";
  EXPECT_EQ(std::get<LockError>(result).kind, kind) << std::get<LockError>(result).text;
}

template <class F>
std::chrono::milliseconds timed(F f) {
  auto start = std::chrono::steady_clock::now();
  f();
  // The cast rounds down, so a lower bound on the result cannot be met by rounding alone.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

TEST(LockIsStale, OnlyMoreThanTwentySecondsToTheNanosecond) {
  struct Case {
    timespec mtime, now;
    bool stale;
  };
  // Seconds and nanoseconds must be compared together: from 1000 s + 500 ns to 1020 s + 499 ns the
  // seconds differ by 20, yet the age is 19.999999999 s. The extreme values catch arithmetic that
  // overflows, either by turning the seconds into 64-bit nanoseconds or by subtracting INT64_MAX
  // from INT64_MIN / 2.
  const Case cases[] = {
      {ts(1000, 0), ts(1020, 0), false},         // exactly 20.000000000 s
      {ts(1000, 0), ts(1020, 1), true},          // 20.000000001 s
      {ts(1000, 0), ts(1020, 1'000'000), true},  // 20.001 s
      {ts(1000, 500), ts(1020, 499), false},     // 19.999999999 s
      {ts(1000, 500'000'000), ts(1020, 500'000'000), false},
      {ts(1000, 999'999'999), ts(1021, 0), true},  // 20.000000001 s across a second boundary
      {ts(1000, 0), ts(1019, 900'000'000), false},
      {ts(2000, 0), ts(1000, 0), false},  // in the future
      {ts(0, 0), ts(INT64_MAX / 2, 0), true},
      {ts(INT64_MAX, 0), ts(INT64_MIN / 2, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(signin::lock_is_stale(c.mtime, c.now), c.stale)
        << c.mtime.tv_sec << "." << c.mtime.tv_nsec << " -> " << c.now.tv_sec << "." << c.now.tv_nsec;
  }
}

TEST(DeviceLock, CreatesThePrivateDirectoryAndHoldsThePid) {
  TempDir base;
  // Neither level exists yet, so the lock has to create both.
  const auto dir = base / "x" / "y";
  auto result = signin::acquire_device_lock(dir, 0s);
  DeviceLock& lock = expect_held(result);
  EXPECT_TRUE(lock.held());
  EXPECT_EQ(lock.path(), dir / "device.lock");
  EXPECT_EQ(read_file(lock.path()), std::to_string(getpid()) + "\n");
  // An exact comparison: a single permission bit for group or others fails it.
  EXPECT_EQ(std::filesystem::status(dir).permissions(), std::filesystem::perms::owner_all);
}

TEST(DeviceLock, ReleaseRemovesTheFileAndTheNextTakerGetsItAtOnce) {
  TempDir dir;
  auto first = signin::acquire_device_lock(dir.path(), 0s);
  DeviceLock& lock = expect_held(first);
  signin::release_device_lock(lock);
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(std::filesystem::exists(dir / "device.lock"));
  signin::release_device_lock(lock);  // a second release does nothing

  auto second = signin::acquire_device_lock(dir.path(), 0s);  // a zero time-out: first attempt
  EXPECT_TRUE(expect_held(second).held());
}

TEST(DeviceLock, GuardReleasesAtTheEndOfItsScopeAndMovesOwnership) {
  TempDir dir;
  {
    auto result = signin::acquire_device_lock(dir.path(), 0s);
    // The source must give up ownership, or two guards would each try to remove the one file.
    DeviceLock moved = std::move(expect_held(result));
    EXPECT_FALSE(std::get<DeviceLock>(result).held());
    EXPECT_TRUE(moved.held());
    // Moves the lock through a temporary back into `result`. The emptied temporary dies at the end
    // of this statement and must leave the file alone, which the next line checks.
    std::get<DeviceLock>(result) = DeviceLock(std::move(moved));
    EXPECT_TRUE(std::filesystem::exists(dir / "device.lock"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "device.lock"));
}

TEST(DeviceLock, ZeroTimeOutMakesOneAttempt) {
  TempDir dir;
  auto held = signin::acquire_device_lock(dir.path(), 0s);
  expect_held(held);
  // The holder is this same process, so the lock also excludes a second taker with an equal pid.
  auto elapsed =
      timed([&] { expect_error(signin::acquire_device_lock(dir.path(), 0s), LockError::Kind::TimedOut); });
  EXPECT_LT(elapsed, 40ms);  // no retry wait
}

TEST(DeviceLock, WaitsForTheTimeOutThenGivesUp) {
  TempDir dir;
  auto held = signin::acquire_device_lock(dir.path(), 0s);
  expect_held(held);
  auto elapsed =
      timed([&] { expect_error(signin::acquire_device_lock(dir.path(), 300ms), LockError::Kind::TimedOut); });
  EXPECT_GE(elapsed, 300ms);
  EXPECT_LT(elapsed, 1000ms);
}

TEST(DeviceLock, StaleFileIsTakenOverAndAYoungOneIsNot) {
  struct Case {
    std::chrono::nanoseconds age;
    bool taken;
  };
  // 19.9 s leaves 100 ms for the attempt to run before the file really turns stale. A negative age
  // puts the modification time in the future.
  const Case cases[] = {{19'900ms, false}, {20'050ms, true}, {3600s, true}, {0s, false}, {-60s, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age.count());
    TempDir dir;
    touch(dir / "device.lock");
    set_mtime(dir / "device.lock", -c.age);
    auto result = signin::acquire_device_lock(dir.path(), 0s);
    if (c.taken) {
      // Read while `result` is still alive, since its guard removes the file at the end of the
      // scope.
      EXPECT_EQ(read_file(dir / "device.lock"), std::to_string(getpid()) + "\n");
      EXPECT_TRUE(expect_held(result).held());
    } else {
      expect_error(result, LockError::Kind::TimedOut);
      EXPECT_EQ(read_file(dir / "device.lock"), "other\n");
    }
  }
}

TEST(DeviceLock, FutureFileIsNeverStale) {
  TempDir dir;
  touch(dir / "device.lock");
  set_mtime(dir / "device.lock", 3600s);
  auto elapsed =
      timed([&] { expect_error(signin::acquire_device_lock(dir.path(), 200ms), LockError::Kind::TimedOut); });
  EXPECT_GE(elapsed, 200ms);
  EXPECT_TRUE(std::filesystem::exists(dir / "device.lock"));
}

TEST(DeviceLock, ReleaseLeavesAFileThatIsNoLongerItsOwn) {
  TempDir dir;
  auto result = signin::acquire_device_lock(dir.path(), 0s);
  DeviceLock& lock = expect_held(result);
  // Another process took the file over as stale and made its own, which may well
  // get the same inode number.
  std::filesystem::remove(lock.path());
  touch(dir / "device.lock");
  // The inode number may be the same, so the modification time is what surely tells this file from
  // the one that was locked.
  set_mtime(dir / "device.lock", 20'100ms);
  signin::release_device_lock(lock);
  EXPECT_FALSE(lock.held());
  EXPECT_EQ(read_file(dir / "device.lock"), "other\n");
}

TEST(DeviceLock, UncreatableDirectoryIsAnIoError) {
  TempDir base;
  // A regular file as parent makes creating the directory fail even for root, whom permission bits
  // would not stop.
  touch(base / "file");
  auto result = signin::acquire_device_lock(base / "file" / "dir", 0s);
  expect_error(result, LockError::Kind::Io);
  EXPECT_FALSE(std::get<LockError>(result).text.empty());
}

TEST(DeviceLock, RefusesADirectoryThatIsNotSafelyOurs) {
  TempDir base;
  std::filesystem::create_directory(base / "real");
  // Wide-open permissions make it visible below if the lock had tightened the directory behind the
  // link.
  std::filesystem::permissions(base / "real", std::filesystem::perms::all);
  std::filesystem::create_directory_symlink(base / "real", base / "link");
  expect_error(signin::acquire_device_lock(base / "link", 0s), LockError::Kind::Io);
  EXPECT_FALSE(std::filesystem::exists(base / "real" / "device.lock"));
  EXPECT_EQ(std::filesystem::status(base / "real").permissions(), std::filesystem::perms::all);

  std::filesystem::create_directory(base / "foreign");
  // Giving a directory to another owner needs root, so the test stops here without it.
  ASSERT_EQ(chown((base / "foreign").c_str(), 65534, 65534), 0) << "the tests run as root";
  expect_error(signin::acquire_device_lock(base / "foreign", 0s), LockError::Kind::Io);
  EXPECT_FALSE(std::filesystem::exists(base / "foreign" / "device.lock"));
}

TEST(DeviceLock, NeverFollowsALinkInPlaceOfTheLockFile) {
  TempDir dir;
  TempDir elsewhere;
  touch(elsewhere / "victim");
  std::filesystem::create_symlink(elsewhere / "victim", dir / "device.lock");
  set_mtime(elsewhere / "victim", -3600s);  // an old target does not make the link stale

  expect_error(signin::acquire_device_lock(dir.path(), 0s), LockError::Kind::TimedOut);

  set_mtime(dir / "device.lock", -3600s);  // the link itself is old: removed, not its target
  auto result = signin::acquire_device_lock(dir.path(), 0s);
  EXPECT_TRUE(expect_held(result).held());
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "device.lock"));
  // The old text shows that the target was neither removed nor written through the link.
  EXPECT_EQ(read_file(elsewhere / "victim"), "other\n");
}

}  // namespace
