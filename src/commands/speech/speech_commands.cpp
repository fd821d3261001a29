/*
 * Answers the speech commands through a SpeechTool, which the functions ending in _body bind to
 * the desktop one. Speaking reads the arguments, looks the tool up, shortens the text, cancels
 * what is running and then starts a detached process. The availability answer is kept for the
 * process, while stopping and speaking look the tool up again each time.
 */
#include "commands/speech/speech_commands.h"

#include <variant>

#include "commands/speech/speech_command_line.h"
#include "commands/child_process.h"
#include "text/unicode.h"

namespace commands {

namespace {

std::vector<std::string> with_program(const std::vector<std::string>& args) {
  std::vector<std::string> argv{std::string(kSpeechProgram)};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

class DesktopSpeechTool final : public SpeechTool {
 public:
  bool find() override {
    const ChildResult which =
        run_and_wait({"which", std::string(kSpeechProgram)}, {.search_path = true, .discard_output = true});
    // A failed start, an end by signal and a status other than 0 all count as not found.
    return which.spawn_error == 0 && which.exited && which.exit_status == 0;
  }

  void cancel() override {
    run_and_wait_at_most(with_program(cancel_arguments()), {.search_path = true}, kCancelWait);
  }

  int speak(const std::vector<std::string>& args) override {
    return start_detached(with_program(args), {.search_path = true, .discard_output = true});
  }
};

SpeechAvailability& process_availability() {
  static SpeechAvailability availability;
  return availability;
}

}  // namespace

SpeechTool& desktop_speech_tool() {
  static DesktopSpeechTool tool;
  return tool;
}

bool SpeechAvailability::get(SpeechTool& tool) {
  // Concurrent first callers wait here until the probe has finished, so available_ is read only
  // after it was written. If find throws, the next call probes again.
  std::call_once(probed_, [&] { available_ = tool.find(); });
  return available_;
}

Outcome tts_available(SpeechTool& tool, SpeechAvailability& availability) {
  return availability.get(tool);
}

Outcome tts_stop(SpeechTool& tool) {
  if (tool.find()) tool.cancel();
  return Nothing{};
}

Outcome tts_speak(const bridge::Payload& payload, SpeechTool& tool) {
  auto read = read_speak_args(payload);
  if (auto* error = std::get_if<bridge::ArgError>(&read)) return CommandError{error->text};
  const SpeakArgs& args = std::get<SpeakArgs>(read);
  if (!tool.find()) return CommandError{"no tts backend"};
  const std::string piece = spoken_piece(args.text);
  // Blank text returns before the cancel, so speech already running goes on.
  if (text::is_blank(piece)) return Nothing{};
  // The cancel comes before the start, because afterwards it would silence the new piece as well.
  tool.cancel();
  if (const int error = tool.speak(speak_arguments(args, piece)); error != 0) {
    return system_error(error);
  }
  return Nothing{};
}

Outcome tts_available_body(shell::Invocation&) {
  return tts_available(desktop_speech_tool(), process_availability());
}

Outcome tts_stop_body(shell::Invocation&) { return tts_stop(desktop_speech_tool()); }

Outcome tts_speak_body(shell::Invocation& call) {
  return tts_speak(call.payload, desktop_speech_tool());
}

}  // namespace commands
