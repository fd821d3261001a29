// The speech commands tts_available, tts_speak and tts_stop: every operation is
// one short-lived run of the desktop speech command.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/payload.h"
#include "commands/reply.h"
#include "shell/invocation.h"

namespace commands {

// The longest the main thread waits for a cancel to end.
inline constexpr std::chrono::milliseconds kCancelWait{200};

// What the speech commands need of the desktop, so that the commands can be
// exercised without one.
class SpeechTool {
 public:
  virtual ~SpeechTool() = default;
  // Whether the speech command is on the search path (asked afresh each time).
  virtual bool find() = 0;
  // Cancels everything being spoken or waiting, and waits for that, at most
  // kCancelWait (a slow speech service finishes the cancel on its own); the
  // outcome is not reported.
  virtual void cancel() = 0;
  // Starts speaking with these arguments without waiting: 0, or the errno of a
  // failed start.
  virtual int speak(const std::vector<std::string>& args) = 0;
};

// The desktop's speech command: looked up with `which`, run as spd-say.
SpeechTool& desktop_speech_tool();

// Whether speech exists, probed once and then kept for the life of the process.
class SpeechAvailability {
 public:
  bool get(SpeechTool& tool);

 private:
  std::once_flag probed_;
  bool available_ = false;
};

Outcome tts_available(SpeechTool& tool, SpeechAvailability& availability);
Outcome tts_stop(SpeechTool& tool);
Outcome tts_speak(const bridge::Payload& payload, SpeechTool& tool);

// The bodies in the command table, on the desktop's speech command and the
// process-wide availability.
Outcome tts_available_body(shell::Invocation& call);
Outcome tts_stop_body(shell::Invocation& call);
Outcome tts_speak_body(shell::Invocation& call);

}  // namespace commands
