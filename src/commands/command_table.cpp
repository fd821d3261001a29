#include "commands/command_table.h"

#include <array>
#include <cstddef>

#include "commands/gate.h"
#include "commands/signin_commands.h"
#include "commands/window_app.h"
#include "commands/window_control.h"
#include "commands/window_further.h"
#include "commands/speech_commands.h"
#include "commands/update_commands.h"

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

constexpr std::size_t kShortest = 8;
constexpr std::size_t kLongest = 24;
constexpr std::size_t kMaxPerLength = 4;

// Candidates by name length: only these are compared with the called name.
using Bucket = std::array<const CommandEntry*, kMaxPerLength>;

constexpr auto kByLength = [] {
  std::array<Bucket, kLongest + 1> buckets{};
  for (const CommandEntry& entry : kCommands) {
    Bucket& bucket = buckets[entry.name.size()];
    std::size_t slot = 0;
    while (bucket[slot] != nullptr) ++slot;  // overflows (a compile error) past kMaxPerLength
    bucket[slot] = &entry;
  }
  return buckets;
}();

static_assert([] {
  for (const CommandEntry& entry : kCommands) {
    if (entry.name.size() < kShortest || entry.name.size() > kLongest) return false;
  }
  return true;
}());

}  // namespace

const CommandEntry* find_command(std::string_view name) {
  if (name.size() < kShortest || name.size() > kLongest) return nullptr;
  for (const CommandEntry* entry : kByLength[name.size()]) {
    if (entry != nullptr && entry->name == name) return entry;
  }
  return nullptr;
}

}  // namespace commands
