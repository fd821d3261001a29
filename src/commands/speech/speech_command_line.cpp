/*
 * Reads the payload of tts_speak into SpeakArgs, and turns those together with a shortened piece
 * of text into an argument vector. The functions share no state and start no process.
 * speak_arguments takes the piece as it is, so the caller shortens the text with spoken_piece
 * first.
 */
#include "commands/speech/speech_command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace commands {

namespace {

constexpr std::string_view kCommand = "tts_speak";

// 32-bit conversion as a saturating cast: NaN gives 0.
int32_t saturating_i32(float x) {
  if (std::isnan(x)) return 0;
  if (x <= static_cast<float>(INT32_MIN)) return INT32_MIN;
  // As a float INT32_MAX becomes 2147483648, so >= also catches the first value that the cast
  // below could not represent.
  if (x >= static_cast<float>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(x);
}

// In UTF-8 the bytes after a character's first one have the form 10xxxxxx.
bool is_continuation_byte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::variant<SpeakArgs, bridge::ArgError> read_speak_args(const bridge::Payload& payload) {
  SpeakArgs args;
  auto text = bridge::read_string(payload, kCommand, "text");
  if (auto* error = std::get_if<bridge::ArgError>(&text)) return *error;
  args.text = std::move(std::get<std::string>(text));
  auto lang = bridge::read_optional_string(payload, kCommand, "lang");
  if (auto* error = std::get_if<bridge::ArgError>(&lang)) return *error;
  args.lang = std::move(std::get<std::optional<std::string>>(lang));
  auto rate = bridge::read_optional_f32(payload, kCommand, "rate");
  if (auto* error = std::get_if<bridge::ArgError>(&rate)) return *error;
  args.rate = std::get<std::optional<float>>(rate);
  return args;
}

std::string_view first_scalars(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_continuation_byte(static_cast<unsigned char>(text[i]))) continue;
    // The cut falls on the first byte of the next character, so the last one keeps its
    // continuation bytes: a two-byte character followed by "a", with count 1, gives two bytes.
    if (seen == count) return text.substr(0, i);
    ++seen;
  }
  return text;
}

std::string spoken_piece(std::string_view text) {
  std::string piece(first_scalars(text, kMaxSpokenScalars));
  std::replace(piece.begin(), piece.end(), '\0', ' ');
  return piece;
}

int speech_rate(std::optional<float> rate) {
  float r = rate.value_or(1.0f);
  if (r < 0.1f) r = 0.1f;
  if (r > 2.0f) r = 2.0f;
  // 1.25 gives 25 and 0.5 gives -50. NaN passes both comparisons above unchanged and becomes 0 in
  // the conversion.
  const float x = std::round((r - 1.0f) * 100.0f);
  return std::clamp<int32_t>(saturating_i32(x), -100, 100);
}

std::string_view speech_language(std::string_view lang) {
  // Without a separator find_first_of gives npos, and substr then keeps the whole tag.
  return lang.substr(0, lang.find_first_of("-_"));
}

std::vector<std::string> speak_arguments(const SpeakArgs& args, std::string_view piece) {
  std::vector<std::string> argv{"-r", std::to_string(speech_rate(args.rate))};
  if (args.lang) {
    argv.emplace_back("-l");
    argv.emplace_back(speech_language(*args.lang));
  }
  argv.emplace_back("--");
  argv.emplace_back(piece);
  return argv;
}

std::vector<std::string> cancel_arguments() { return {"-C"}; }

}  // namespace commands
