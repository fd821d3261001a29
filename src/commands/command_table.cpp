#include "commands/command_table.h"

#include <array>

#include "commands/gate.h"
#include "commands/signin/signin_commands.h"
#include "commands/window/window_app.h"
#include "commands/window/window_control.h"
#include "commands/window/window_further.h"
#include "commands/speech/speech_commands.h"
#include "commands/update/update_commands.h"

namespace commands {

namespace {

Outcome gate_open_body(shell::Invocation& call) { return gate_open(call.window); }
Outcome app_ready_body(shell::Invocation& call) { return app_ready(call.window); }

using enum CommandKind;

// The 17 names the program handles. The granted names teqa_devtools,
// teqa_private_window and teqa_set_options are deliberately absent: nothing
// handles them.
constexpr std::array<CommandEntry, 17> kCommands = {{
    {"tts_stop", Synchronous, tts_stop_body},
    {"tts_speak", Synchronous, tts_speak_body},
    {"tts_available", Synchronous, tts_available_body},
    {"tirsa_gate_open", Synchronous, gate_open_body},
    {"tirsa_gate_show", Synchronous, gate_open_body},
    {"tirsa_app_ready", Synchronous, app_ready_body},
    {"tirsa_window_ctl", Asynchronous, window_ctl},
    {"tirsa_open_window", Asynchronous, open_window},
    {"tirsa_open_app_window", Synchronous, open_app_window},
    {"tirsa_update_begin", Synchronous, update_begin},
    {"tirsa_update_chunk", Synchronous, update_chunk},
    {"tirsa_update_install", Synchronous, update_install},
    {"tirsa_signin_mint", Asynchronous, signin_mint},
    {"tirsa_signin_share", Asynchronous, signin_share},
    {"tirsa_signin_state", Synchronous, signin_state},
    {"tirsa_signin_forget", Asynchronous, signin_forget},
    {"tirsa_signin_forget_here", Asynchronous, signin_forget_here},
}};

}  // namespace

const CommandEntry* find_command(std::string_view name) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace commands
