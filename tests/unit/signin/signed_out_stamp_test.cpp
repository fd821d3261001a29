#include "signin/signed_out_stamp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "signin/clock.h"
#include "test_support.h"

namespace {

using signin_test::TempDir;

void write_file(const std::filesystem::path& p, const std::string& content) {
  std::ofstream(p, std::ios::binary) << content;
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ParseSignedOutAt, AcceptsOnlyASignedDecimal) {
  struct Case {
    std::string text;
    int64_t value;
  };
  const Case cases[] = {
      {"42", 42},
      {" 42\n", 42},
      {"\t\r\n 42 \r\n", 42},
      {"\u200a42\u2028", 42},  // Unicode White_Space
      {"+7", 7},
      {"-3", -3},
      {"0", 0},
      {"007", 7},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", 0},
      {"-9223372036854775809", 0},
      {"", 0},
      {"  \n", 0},
      {"+", 0},
      {"-", 0},
      {"+-3", 0},
      {"--3", 0},
      {"12x", 0},
      {"1 2", 0},
      {"0x10", 0},
      {"1e3", 0},
      {"4\xff", 0},
      {"\xff", 0},
      {"\u0664\u0662", 0},  // Arabic-Indic digits are not decimal digits here
  };
  for (const Case& c : cases) {
    EXPECT_EQ(signin::parse_signed_out_at(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(NextSignedOutAt, IsTheLaterOfNowAndOneAfterTheStoredStamp) {
  struct Case {
    int64_t now, stored, next;
  };
  const Case cases[] = {
      {1000, 0, 1000},         {1000, 999, 1000}, {1000, 1000, 1001},  // the clock stood still
      {1000, 6000, 6001},                                              // stored in the future
      {1000, INT64_MAX, 1000},                                         // the sum wraps, now wins
      {1000, -5, 1000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(signin::next_signed_out_at(c.now, c.stored), c.next) << c.now << " " << c.stored;
  }
}

TEST(SignedOutStamp, ReadsZeroWithoutAUsableFile) {
  TempDir dir;
  EXPECT_EQ(signin::read_signed_out_at(dir / "missing"), 0);
  EXPECT_EQ(signin::read_signed_out_at(dir.path()), 0);
  std::filesystem::create_directory(dir / "signed-out-at");  // not a regular file
  EXPECT_EQ(signin::read_signed_out_at(dir.path()), 0);

  TempDir fifo_dir;
  ASSERT_EQ(mkfifo((fifo_dir / "signed-out-at").c_str(), 0600), 0);
  EXPECT_EQ(signin::read_signed_out_at(fifo_dir.path()), 0);  // and does not block

  TempDir link_dir;
  write_file(link_dir / "real", "77\n");
  std::filesystem::create_symlink(link_dir / "real", link_dir / "signed-out-at");
  EXPECT_EQ(signin::read_signed_out_at(link_dir.path()), 0);
}

TEST(SignedOutStamp, WritesNowWithANewline) {
  TempDir dir;
  const auto stamp_dir = dir / "a" / "b";
  int64_t before = signin::now_ms();
  signin::write_signed_out_at(stamp_dir);
  int64_t after = signin::now_ms();

  std::string text = read_file(stamp_dir / "signed-out-at");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  int64_t written = signin::read_signed_out_at(stamp_dir);
  EXPECT_EQ(text, std::to_string(written) + "\n");
  EXPECT_LE(before, written);
  EXPECT_LE(written, after);
}

TEST(SignedOutStamp, AlwaysGrows) {
  TempDir dir;
  const int64_t future = signin::now_ms() + 5000;
  write_file(dir / "signed-out-at", std::to_string(future));
  signin::write_signed_out_at(dir.path());
  EXPECT_EQ(read_file(dir / "signed-out-at"), std::to_string(future + 1) + "\n");
  signin::write_signed_out_at(dir.path());
  EXPECT_EQ(signin::read_signed_out_at(dir.path()), future + 2);

  write_file(dir / "signed-out-at", "9223372036854775807\n");
  int64_t before = signin::now_ms();
  signin::write_signed_out_at(dir.path());
  int64_t written = signin::read_signed_out_at(dir.path());
  EXPECT_GE(written, before);
  EXPECT_LE(written, signin::now_ms());
}

TEST(SignedOutStamp, WriteSkipsADirectoryThatIsNotSafelyOurs) {
  TempDir base;
  std::filesystem::create_directory(base / "real");
  std::filesystem::create_directory_symlink(base / "real", base / "link");
  signin::write_signed_out_at(base / "link");
  EXPECT_FALSE(std::filesystem::exists(base / "real" / "signed-out-at"));

  std::filesystem::create_directory(base / "foreign");
  ASSERT_EQ(chown((base / "foreign").c_str(), 65534, 65534), 0) << "the tests run as root";
  signin::write_signed_out_at(base / "foreign");
  EXPECT_FALSE(std::filesystem::exists(base / "foreign" / "signed-out-at"));
}

TEST(SignedOutStamp, WriteDoesNotFollowALinkInPlaceOfTheFile) {
  TempDir dir;
  TempDir elsewhere;
  write_file(elsewhere / "victim", "keep");
  std::filesystem::create_symlink(elsewhere / "victim", dir / "signed-out-at");
  signin::write_signed_out_at(dir.path());
  EXPECT_EQ(read_file(elsewhere / "victim"), "keep");
}

// Stamp files of a known value followed by blanks: read whole up to the bound,
// so the value counts and the next write goes past it; past the bound the value
// is unknown, nothing reads it and the write leaves the file alone.
TEST(SignedOutStamp, ALongFileIsReadWholeUpToTheBound) {
  const int64_t future = signin::now_ms() + 50'000;
  const std::string digits = std::to_string(future);
  struct Case {
    const char* name;
    std::string content;
    int64_t read;     // what read_signed_out_at gives
    bool rewritten;   // whether a write replaces the file with future + 1
  };
  const Case cases[] = {
      {"5,000 spaces after the value", digits + std::string(5000, ' '), future, true},
      {"5,000 blanks on both sides", std::string(5000, '\n') + digits + std::string(5000, '\t'), future, true},
      {"exactly the bound", digits + std::string(signin::kMaxStampBytes - digits.size(), ' '), future, true},
      {"one byte over the bound", digits + std::string(signin::kMaxStampBytes - digits.size() + 1, ' '), 0,
       false},
      {"a value after 2 MiB of spaces", std::string(2 << 20, ' ') + digits, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir / "signed-out-at", c.content);
    EXPECT_EQ(signin::read_signed_out_at(dir.path()), c.read);
    signin::write_signed_out_at(dir.path());
    if (c.rewritten) {
      EXPECT_EQ(read_file(dir / "signed-out-at"), std::to_string(future + 1) + "\n");
    } else {
      EXPECT_EQ(read_file(dir / "signed-out-at"), c.content);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "signed-out-at.new"));
  }
}

constexpr uid_t kOtherUser = 65534;

// Runs `act` in a child process that has given up root for kOtherUser; true when
// the child got there and `act` returned true.
bool as_other_user(const std::function<bool()>& act) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0 || getuid() != kOtherUser) _exit(2);
    _exit(act() ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Another user who made the predictable directory first writes stamps at will;
// none of them may count as a sign-out of this user.
TEST(SignedOutStamp, AStampInAnotherUsersDirectoryIsNoStamp) {
  TempDir base;
  ASSERT_EQ(chmod(base.path().c_str(), 01777), 0);  // like the shared temporary directory
  const auto foreign = base / "tirsa-signin-foreign";
  ASSERT_TRUE(as_other_user([&] { return mkdir(foreign.c_str(), 0755) == 0; })) << "the tests run as root";
  int64_t last_written = 0;
  for (int round = 1; round <= 3; ++round) {
    last_written = signin::now_ms() + round * 1000;
    ASSERT_TRUE(as_other_user([&] {
      std::ofstream(foreign / "signed-out-at") << last_written << "\n";
      return true;
    }));
    ASSERT_EQ(read_file(foreign / "signed-out-at"), std::to_string(last_written) + "\n");
    EXPECT_EQ(signin::read_signed_out_at(foreign), 0) << "round " << round;
  }
  signin::write_signed_out_at(foreign);
  EXPECT_EQ(read_file(foreign / "signed-out-at"), std::to_string(last_written) + "\n");
}

TEST(SignedOutStamp, AStampReachedThroughALinkOrOwnedByAnotherUserIsNoStamp) {
  TempDir base;
  std::filesystem::create_directory(base / "real");
  write_file(base / "real" / "signed-out-at", "77\n");
  ASSERT_EQ(signin::read_signed_out_at(base / "real"), 77);
  std::filesystem::create_directory_symlink(base / "real", base / "link");
  EXPECT_EQ(signin::read_signed_out_at(base / "link"), 0);

  // In a directory of ours, a stamp file of another user is not ours either; the
  // next write replaces it with one that is.
  ASSERT_EQ(chown((base / "real" / "signed-out-at").c_str(), kOtherUser, kOtherUser), 0);
  EXPECT_EQ(signin::read_signed_out_at(base / "real"), 0);
  const int64_t before = signin::now_ms();
  signin::write_signed_out_at(base / "real");
  struct stat st {};
  ASSERT_EQ(stat((base / "real" / "signed-out-at").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, geteuid());
  EXPECT_GE(signin::read_signed_out_at(base / "real"), before);
}

}  // namespace
