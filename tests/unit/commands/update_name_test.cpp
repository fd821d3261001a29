/*
 * Checks how a given installer name is reduced to a plain file name and then accepted or refused.
 * The first two tests cover the cleaning and the ending on their own. The last covers
 * installer_file_name, whose refusals concern the cleaned name: empty or too long is a bad name,
 * and only then does the ending matter.
 */
#include "commands/update/installer_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using commands::CommandError;
using commands::installer_file_name;
using commands::InstallerKind;

// What follows the last '/' or '\' is kept, characters other than ASCII letters, digits, '.', '-'
// and '_' are dropped, and dots at both ends are trimmed. So "My Setup (2).msi" becomes
// MySetup2.msi, and ".deb" becomes "deb", which no longer has an ending.
TEST(InstallerName, CleanedToItsSafeLastPart) {
  // The name holding a NUL is given its length, 11, because the bare literal would stop after
  // "ok".
  const std::pair<std::string, std::string> cases[] = {
      {"../../Setup.EXE", "Setup.EXE"},
      {"My Setup (2).msi", "MySetup2.msi"},
      {"...app.deb...", "app.deb"},
      {"C:\\Users\\x\\setup.msi", "setup.msi"},
      {"a/b\\c/d.appimage", "d.appimage"},
      {"dir/", ""},
      {"dir\\", ""},
      {"[]{}()", ""},
      {".deb", "deb"},
      {"t\xC3\xA9st-1_2.deb", "tst-1_2.deb"},
      {std::string("ok\0name.exe", 11), "okname.exe"},
      {".", ""},
  };
  for (const auto& [given, cleaned] : cases) {
    EXPECT_EQ(commands::clean_installer_name(given), cleaned) << given;
  }
}

// Only what follows the last dot counts, and there must be a dot: "deb" alone has no kind.
TEST(InstallerName, KindByEndingWithoutLetterCase) {
  const std::pair<std::string, std::optional<InstallerKind>> cases[] = {
      {"x.exe", InstallerKind::Exe},        {"X.EXE", InstallerKind::Exe},
      {"x.Msi", InstallerKind::Msi},        {"x.AppImage", InstallerKind::AppImage},
      {"x.deb", InstallerKind::Deb},        {"deb", std::nullopt},
      {"setup.exe.txt", std::nullopt},      {"setup.tar.gz", std::nullopt},
      {"exe", std::nullopt},                {"x.appimag", std::nullopt},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(commands::installer_kind(name), kind) << name;
}

TEST(InstallerName, AcceptedOrRefusedWithItsText) {
  // 124 letters and ".deb" make 128 characters, the longest name accepted here; one more letter is
  // refused.
  const std::string stem128(128 - 4, 'a');
  const std::pair<std::string, std::string> cases[] = {
      // given name, the cleaned name or the refusal
      {"../../Setup.EXE", "Setup.EXE"},
      {stem128 + ".deb", stem128 + ".deb"},
      {"a" + stem128 + ".deb", "bad installer name"},
      {"a" + stem128 + ".deb  ", "bad installer name"},  // dropped characters do not count
      {"folder/", "bad installer name"},
      {"((()))", "bad installer name"},
      {"", "bad installer name"},
      {".deb", "unsupported installer kind"},
      {"setup.exe.txt", "unsupported installer kind"},
      {"setup.tar.gz", "unsupported installer kind"},
  };
  for (const auto& [given, expected] : cases) {
    auto result = installer_file_name(given);
    const std::string got = std::holds_alternative<CommandError>(result) ? std::get<CommandError>(result).text
                                                                         : std::get<std::string>(result);
    EXPECT_EQ(got, expected) << given;
  }
}

}  // namespace
