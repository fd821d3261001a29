/*
 * Tests where an update is downloaded to and how create_installer_file prepares that place, using
 * real files under a TempDir. The call gives the path of an empty file or an error, and
 * outcome_text folds both into one string to compare. The cases hold it to a real directory, owned
 * by the caller and set to mode 0700, and to a file name that is not a link.
 */
#include "commands/update/download_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "update_test_dir.h"

namespace {

namespace fs = std::filesystem;
using update_test::TempDir;

// lstat reports a link itself instead of its target; the mask drops the file type and keeps the
// permission bits.
mode_t mode_of(const fs::path& path) {
  struct stat st{};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

std::string outcome_text(const std::variant<fs::path, commands::CommandError>& outcome) {
  if (auto* error = std::get_if<commands::CommandError>(&outcome)) return "error: " + error->text;
  return std::get<fs::path>(outcome).string();
}

// Sets the umask for one scope and puts the old one back however the scope ends. The umask belongs
// to the whole process, so leaving it changed would alter the files of later tests.
class UmaskGuard {
 public:
  explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
  ~UmaskGuard() { ::umask(old_); }

 private:
  mode_t old_;
};

TEST(DownloadDir, InTheSystemTemporaryDirectory) {
  EXPECT_EQ(commands::download_dir_in(nullptr), fs::path("/tmp/tirsa-update"));
  EXPECT_EQ(commands::download_dir_in("/var/x"), fs::path("/var/x/tirsa-update"));
  // An empty value is not treated like null: it gives a relative path instead of falling back to
  // /tmp.
  EXPECT_EQ(commands::download_dir_in(""), fs::path("tirsa-update"));
}

TEST(DownloadDir, MadePrivateWithItsParents) {
  TempDir tmp;
  // With a umask of 0 nothing is masked away, so the 0700 below can only come from the mode the
  // code asks for.
  const UmaskGuard open_umask(0);
  const fs::path dir = tmp.path() / "a" / "b" / "tirsa-update";
  EXPECT_EQ(outcome_text(commands::create_installer_file(dir, "x.deb")), (dir / "x.deb").string());
  EXPECT_EQ(mode_of(dir), 0700u);
  EXPECT_EQ(mode_of(tmp.path() / "a"), 0777u);  // parents: 0777 less the umask
  EXPECT_EQ(mode_of(dir / "x.deb"), 0666u);
  EXPECT_EQ(fs::file_size(dir / "x.deb"), 0u);
}

TEST(DownloadDir, OwnWiderDirectoryNarrowedAndFileTruncated) {
  TempDir tmp;
  const fs::path dir = tmp.path() / "tirsa-update";
  // The umask would narrow the mode of a new directory, hence the explicit chmod to 0777 after it.
  fs::create_directory(dir);
  ::chmod(dir.c_str(), 0777);
  update_test::write_file(dir / "x.exe", "old bytes");
  EXPECT_EQ(outcome_text(commands::create_installer_file(dir, "x.exe")), (dir / "x.exe").string());
  EXPECT_EQ(mode_of(dir), 0700u);
  EXPECT_EQ(fs::file_size(dir / "x.exe"), 0u);
}

TEST(DownloadDir, PlantedLinksRefused) {
  TempDir tmp;
  const fs::path elsewhere = tmp.path() / "elsewhere";
  fs::create_directory(elsewhere);
  ::chmod(elsewhere.c_str(), 0700);
  const fs::path dir = tmp.path() / "tirsa-update";
  // The target is a private directory of the same user, so only the link itself can be the reason
  // for the refusal.
  fs::create_directory_symlink(elsewhere, dir);
  EXPECT_EQ(outcome_text(commands::create_installer_file(dir, "x.deb")), "error: Not a directory (os error 20)");
  EXPECT_FALSE(fs::exists(elsewhere / "x.deb"));

  // A link in our own directory, in place of the file: not followed.
  fs::remove(dir);
  fs::create_directory(dir);
  update_test::write_file(elsewhere / "target", "keep");
  fs::create_symlink(elsewhere / "target", dir / "x.deb");
  EXPECT_EQ(outcome_text(commands::create_installer_file(dir, "x.deb")),
            "error: Too many levels of symbolic links (os error 40)");
  // The target keeps its bytes, so the file was not truncated through the link before the error
  // came.
  EXPECT_EQ(update_test::read_file(elsewhere / "target"), "keep");
}

TEST(DownloadDir, SomeoneElsesDirectoryRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a directory to another user";
  TempDir tmp;
  const fs::path dir = tmp.path() / "tirsa-update";
  fs::create_directory(dir);
  ::chmod(dir.c_str(), 0700);
  // The mode is already 0700, and root could write here regardless, so the refusal has to come
  // from a check of the owner.
  ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
  EXPECT_EQ(outcome_text(commands::create_installer_file(dir, "x.deb")),
            "error: Permission denied (os error 13)");
  EXPECT_FALSE(fs::exists(dir / "x.deb"));
}

TEST(DownloadDir, NotADirectory) {
  TempDir tmp;
  const fs::path dir = tmp.path() / "tirsa-update";
  update_test::write_file(dir, "");
  EXPECT_EQ(outcome_text(commands::create_installer_file(dir, "x.deb")), "error: Not a directory (os error 20)");
}

}  // namespace
