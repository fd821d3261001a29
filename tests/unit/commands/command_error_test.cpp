/*
 * Checks that an errno becomes the system's message followed by its number in parentheses.
 */
#include "commands/command_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(CommandError, SystemErrorText) {
  EXPECT_EQ(commands::os_error_text(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(commands::system_error(EACCES).text, "Permission denied (os error 13)");
}

}  // namespace
