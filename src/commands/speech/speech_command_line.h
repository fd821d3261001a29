// The pure half of the speech commands: reading tts_speak's arguments and
// building the speaking process's command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bridge/args.h"
#include "bridge/payload.h"

namespace commands {

// The speech command, looked up on the search path.
inline constexpr std::string_view kSpeechProgram = "spd-say";
// Longest piece of text handed to the speech command, in Unicode scalar values.
inline constexpr std::size_t kMaxSpokenScalars = 400;

struct SpeakArgs {
  std::string text;
  std::optional<std::string> lang;  // not given: absent or null
  std::optional<float> rate;        // not given: absent or null
};

// text, lang and rate, read in that order; the first that fails is the error.
std::variant<SpeakArgs, bridge::ArgError> read_speak_args(const bridge::Payload& payload);

// The first `count` Unicode scalar values of valid UTF-8 `text` (all of it when
// shorter); a character is never split.
std::string_view first_scalars(std::string_view text, std::size_t count);

// What is spoken of `text`: its first kMaxSpokenScalars scalar values, each NUL
// replaced by a space (a command-line argument ends at a NUL).
std::string spoken_piece(std::string_view text);

// The speech command's rate, -90 ... 100: the factor clamped to 0.1 ... 2.0, then
// (r - 1) * 100 rounded half away from zero, in 32-bit float arithmetic. Not
// given means 1.0 (rate 0).
int speech_rate(std::optional<float> rate);

// The part of a language tag before its first "-" or "_" (fa-IR -> fa, en_US ->
// en), letter case unchanged; possibly empty.
std::string_view speech_language(std::string_view lang);

// The arguments after the program name that speak `piece`:
//   -r <rate> [-l <language>] -- <piece>
// The "--" ends the options, so a piece that begins with "-" is spoken as text.
std::vector<std::string> speak_arguments(const SpeakArgs& args, std::string_view piece);

// The arguments that cancel everything being spoken or waiting.
std::vector<std::string> cancel_arguments();

}  // namespace commands
