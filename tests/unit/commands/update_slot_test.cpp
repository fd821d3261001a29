/*
 * Checks the rules around a shared download slot: how with_slot turns the outcome of a callback
 * into an optional error, how a slot stays unusable after an exception, and which install stages
 * refuse a command. The tests build their own DownloadSlot, so poison set in one does not reach
 * another. The last two tests cover the exit after an installer launch, with a lambda standing in
 * for the loop.
 */
#include "commands/update/download_slot.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "commands/update/exit_after_install.h"

namespace {

using commands::CommandError;
using commands::DownloadSlot;

std::optional<std::string> text_of(const std::optional<CommandError>& error) {
  return error ? std::optional<std::string>(error->text) : std::nullopt;
}

TEST(DownloadSlotLock, FaultPoisonsForGood) {
  DownloadSlot slot;
  // Leaves 5 in the slot; the check near the end reads it back to show that the later fault does
  // not reset the data.
  EXPECT_EQ(text_of(commands::with_slot(slot, [](DownloadSlot& s) -> std::optional<CommandError> {
              s.received = 5;
              return std::nullopt;
            })),
            std::nullopt);
  EXPECT_EQ(text_of(commands::with_slot(slot, [](DownloadSlot&) -> std::optional<CommandError> {
              return CommandError{"no download in progress"};
            })),
            "no download in progress");
  EXPECT_FALSE(slot.poisoned);  // an ordinary failure is no fault

  // The exception does not escape with_slot. It comes back as an error text with the exception's
  // message after "internal fault: ", and the slot is poisoned, so the next callback is refused
  // without being run.
  EXPECT_EQ(text_of(commands::with_slot(slot, [](DownloadSlot&) -> std::optional<CommandError> {
              throw std::runtime_error("disk on fire");
            })),
            "internal fault: disk on fire");
  bool ran = false;
  EXPECT_EQ(text_of(commands::with_slot(slot, [&](DownloadSlot&) -> std::optional<CommandError> {
              ran = true;
              return std::nullopt;
            })),
            "state poisoned");
  EXPECT_FALSE(ran);
  EXPECT_EQ(slot.received, 5u);
  EXPECT_TRUE(slot.mutex.try_lock());  // the lock was released on every path
  // The probe above took the lock, and a mutex must not be destroyed while it is held.
  slot.mutex.unlock();
}

TEST(DownloadSlotInstall, NoNewBytesOnceSealedNoNewDownloadOnceStarted) {
  using commands::InstallStage;
  const struct {
    InstallStage stage;
    std::optional<std::string> begin, chunk;
  } cases[] = {
      {InstallStage::none, std::nullopt, std::nullopt},
      {InstallStage::sealed, std::nullopt, "tirsa_update_chunk: an install is under way"},
      {InstallStage::started, "tirsa_update_begin: an install is under way",
       "tirsa_update_chunk: an install is under way"},
  };
  for (const auto& c : cases) {
    DownloadSlot slot;
    slot.install = c.stage;
    // The last argument is the first stage that refuses. With the slot at sealed, begin (limit
    // started) still passes while chunk (limit sealed) is refused.
    EXPECT_EQ(text_of(commands::refuse_during_install(slot, "tirsa_update_begin", InstallStage::started)), c.begin);
    EXPECT_EQ(text_of(commands::refuse_during_install(slot, "tirsa_update_chunk", InstallStage::sealed)), c.chunk);
  }
  DownloadSlot poisoned;
  poisoned.poisoned = true;
  EXPECT_EQ(text_of(commands::refuse_during_install(poisoned, "tirsa_update_chunk", InstallStage::sealed)),
            "state poisoned");
}

TEST(ExitAfterInstall, AsksTheLoopForStatusZero) {
  std::vector<int> asked;
  commands::exit_after_installer_launch([&](int code) {
    asked.push_back(code);
    return true;
  });
  EXPECT_EQ(asked, std::vector<int>{0});
}

TEST(ExitAfterInstallDeathTest, EndsAtOnceWhenTheLoopIsOver) {
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program. The
  // lambda's false says the loop did not take the request, and the function must then end the
  // process itself with status 0.
  EXPECT_EXIT(commands::exit_after_installer_launch([](int) { return false; }), ::testing::ExitedWithCode(0), "");
}

}  // namespace
