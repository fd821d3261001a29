/*
 * Pins the command table to an exact list of names and kinds. find_command returns the entry for a
 * name or null, and the entry carries the name, whether the command is synchronous, and a body. A
 * command added, renamed or moved to the other kind needs its row here changed as well.
 */
#include "commands/command_table.h"

#include <gtest/gtest.h>

namespace {

using commands::CommandKind;

TEST(CommandTable, HandlesTheSeventeenNames) {
  const std::pair<const char*, CommandKind> handled[] = {
      {"tts_stop", CommandKind::Synchronous},
      {"tts_speak", CommandKind::Synchronous},
      {"tts_available", CommandKind::Synchronous},
      {"tirsa_gate_open", CommandKind::Synchronous},
      {"tirsa_gate_show", CommandKind::Synchronous},
      {"tirsa_app_ready", CommandKind::Synchronous},
      {"tirsa_window_ctl", CommandKind::Asynchronous},
      {"tirsa_open_window", CommandKind::Asynchronous},
      {"tirsa_open_app_window", CommandKind::Synchronous},
      {"tirsa_update_begin", CommandKind::Synchronous},
      {"tirsa_update_chunk", CommandKind::Synchronous},
      {"tirsa_update_install", CommandKind::Synchronous},
      {"tirsa_signin_mint", CommandKind::Asynchronous},
      {"tirsa_signin_share", CommandKind::Asynchronous},
      {"tirsa_signin_state", CommandKind::Synchronous},
      {"tirsa_signin_forget", CommandKind::Asynchronous},
      {"tirsa_signin_forget_here", CommandKind::Asynchronous},
  };
  for (const auto& [name, kind] : handled) {
    const commands::CommandEntry* entry = commands::find_command(name);
    // Stops the test at a missing name, since the next lines read through the pointer.
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->name, name);
    EXPECT_EQ(entry->kind, kind) << name;
  }
}

TEST(CommandTable, GateAndReadyHaveBodies) {
  for (const char* name : {"tirsa_gate_open", "tirsa_gate_show", "tirsa_app_ready"}) {
    EXPECT_NE(commands::find_command(name)->body, nullptr) << name;
  }
  // The two names are aliases: both entries must point to the same body.
  EXPECT_EQ(commands::find_command("tirsa_gate_open")->body,
            commands::find_command("tirsa_gate_show")->body);
}

TEST(CommandTable, EverythingElseIsUnknown) {
  using namespace std::string_literals;
  // Near misses of real names: other case, a space at either end, one character less or more. The
  // s suffix keeps the NUL in the tts_stop literal, giving a length of 9, so a lookup that stopped
  // at the NUL would wrongly find the command.
  for (const std::string name :
       {"TTS_STOP"s, "tts_stop "s, " tts_stop"s, "tts_sto"s, "tts_stopp"s, "Tirsa_app_ready"s,
        "teqa_devtools"s, "teqa_private_window"s, "teqa_set_options"s, ""s, "tts"s,
        "plugin:app|version"s, "tirsa_signin_forget_here_"s, "tts_stop\0"s,
        std::string(300, 'x')}) {
    EXPECT_EQ(commands::find_command(name), nullptr) << '"' << name << '"';
  }
}

}  // namespace
