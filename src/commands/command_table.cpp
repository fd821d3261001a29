#include "commands/command_table.h"

#include <array>
#include <cstddef>

#include "commands/gate.h"

namespace commands {

namespace {

Outcome gate_open_body(shell::Invocation& call) { return gate_open(call.window); }
Outcome app_ready_body(shell::Invocation& call) { return app_ready(call.window); }

using enum CommandKind;

// The 17 names the program handles. The speech, update, window and sign-in
// commands have no body yet (nullptr): until they get one the dispatcher treats
// their names as unknown, and the shell answers "Command <name> not found".
// The granted names teqa_devtools, teqa_private_window and teqa_set_options are
// deliberately absent: nothing handles them.
constexpr std::array<CommandEntry, 17> kCommands = {{
    {"tts_stop", Synchronous, nullptr},
    {"tts_speak", Synchronous, nullptr},
    {"tts_available", Synchronous, nullptr},
    {"tirsa_gate_open", Synchronous, gate_open_body},
    {"tirsa_gate_show", Synchronous, gate_open_body},
    {"tirsa_app_ready", Synchronous, app_ready_body},
    {"tirsa_window_ctl", Asynchronous, nullptr},
    {"tirsa_open_window", Asynchronous, nullptr},
    {"tirsa_open_app_window", Synchronous, nullptr},
    {"tirsa_update_begin", Synchronous, nullptr},
    {"tirsa_update_chunk", Synchronous, nullptr},
    {"tirsa_update_install", Synchronous, nullptr},
    {"tirsa_signin_mint", Asynchronous, nullptr},
    {"tirsa_signin_share", Asynchronous, nullptr},
    {"tirsa_signin_state", Synchronous, nullptr},
    {"tirsa_signin_forget", Asynchronous, nullptr},
    {"tirsa_signin_forget_here", Asynchronous, nullptr},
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
