/*
 * Checks seal_installer, which moves an opened file into a new private directory beside it and
 * makes it read-only. The descriptor decides which file is meant, and the path is accepted only
 * while it still names that file. Both tests use real files and look at what is left on disk
 * afterwards.
 */
#include "commands/update/installer_seal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "signin/unique_fd.h"
#include "update_test_dir.h"

namespace {

namespace fs = std::filesystem;
using update_test::TempDir;

unsigned mode_of(const fs::path& path) {
  struct stat st{};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(SealInstaller, MovesTheOpenedFileIntoAPrivateDirectoryReadOnly) {
  TempDir tmp;
  const fs::path file = tmp.path() / "tirsa_1.2.deb";
  update_test::write_file(file, "verified bytes");
  const signin::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));

  auto sealed = commands::seal_installer(fd.get(), file);
  ASSERT_TRUE(std::holds_alternative<fs::path>(sealed)) << std::get<commands::CommandError>(sealed).text;
  const fs::path& path = std::get<fs::path>(sealed);
  EXPECT_EQ(path.filename(), "tirsa_1.2.deb");
  // The sealed path lies one new directory deeper, as install-.../tirsa_1.2.deb under the same
  // parent.
  EXPECT_EQ(path.parent_path().parent_path(), tmp.path());
  // Searching backwards from position 0 can match only at the start, so 0 means the name begins
  // with "install-".
  EXPECT_EQ(path.parent_path().filename().string().rfind("install-", 0), 0u) << path;
  EXPECT_EQ(mode_of(path.parent_path()), 0700u);
  EXPECT_EQ(mode_of(path), commands::kSealedMode);
  EXPECT_FALSE(fs::exists(file));

  // A new download under the old name is a new file.
  update_test::write_file(file, "other bytes");
  EXPECT_EQ(update_test::read_file(path), "verified bytes");
}

TEST(SealInstaller, RefusesAPathThatNoLongerNamesTheOpenedFile) {
  TempDir tmp;
  const fs::path file = tmp.path() / "x.deb";
  update_test::write_file(file, "verified bytes");
  const signin::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  // The open descriptor keeps the removed file's inode in use, so the file written next cannot
  // receive the same one and be taken for it.
  fs::remove(file);
  update_test::write_file(file, "swapped bytes");
  ::chmod(file.c_str(), 0600);

  auto sealed = commands::seal_installer(fd.get(), file);
  ASSERT_TRUE(std::holds_alternative<commands::CommandError>(sealed));
  EXPECT_EQ(std::get<commands::CommandError>(sealed).text,
            "Failed to start installer: " + commands::os_error_text(ESTALE));
  EXPECT_EQ(update_test::read_file(file), "swapped bytes");
  EXPECT_EQ(mode_of(file), 0600u);
  // Only the swapped file is left, so a refusal leaves no install- directory behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

}  // namespace
