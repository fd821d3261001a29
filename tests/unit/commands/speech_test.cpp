/*
 * Exercises the speech commands from the JSON payload to the argument list of the speech program,
 * without starting one. The first tests call the single steps directly; the Tts tests run whole
 * commands against RecordingTool, which logs the calls in order, so that they can also check what
 * was not called. The order they hold tts_speak to is: read the arguments, find the tool, cut the
 * text and check it for blankness, cancel running speech, speak.
 */
#include <cerrno>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/command_error.h"
#include "commands/speech/speech_command_line.h"
#include "commands/speech/speech_commands.h"

namespace {

using commands::Outcome;
using commands::SpeakArgs;
using nlohmann::json;
using Argv = std::vector<std::string>;

// json::parse throws on malformed text, so a slip in a test's literal fails that test.
bridge::Payload object(const char* text) { return json::parse(text); }

// After a failed expectation it returns default arguments, so the caller's checks go on instead of
// std::get throwing. The ArgError is fetched only when the expectation fails, since the macro
// skips its message otherwise.
SpeakArgs read_ok(const bridge::Payload& payload) {
  auto read = commands::read_speak_args(payload);
  EXPECT_TRUE(std::holds_alternative<SpeakArgs>(read))
      << std::get<bridge::ArgError>(read).text;
  return std::holds_alternative<SpeakArgs>(read) ? std::get<SpeakArgs>(read) : SpeakArgs{};
}

// Gives text for success as well, so that a comparison with an expected error fails readably when
// the command succeeded.
std::string error_of(const Outcome& outcome) {
  const auto* error = std::get_if<commands::CommandError>(&outcome);
  return error ? error->text : "<no error>";
}

TEST(SpeakArgs, ReadsTextLangAndRate) {
  SpeakArgs args = read_ok(object(R"({"text":"salaam","lang":"fa-IR","rate":1.5,"extra":[1]})"));
  EXPECT_EQ(args.text, "salaam");
  EXPECT_EQ(args.lang, "fa-IR");
  // 1.5 has an exact binary form, so comparing the floats with == is exact.
  EXPECT_EQ(args.rate, 1.5f);

  // A null lang and an absent rate both read as nullopt.
  args = read_ok(object(R"({"text":"x","lang":null})"));
  EXPECT_EQ(args.lang, std::nullopt);
  EXPECT_EQ(args.rate, std::nullopt);
}

// Keys are read in the order text, lang, rate, and the first failure is reported: with lang 7 and
// rate "1" both wrong, the error names lang. Key names are case-sensitive, so "Text" counts as a
// missing text.
TEST(SpeakArgs, ErrorsNameTheFirstKeyThatCannotBeRead) {
  const struct {
    bridge::Payload payload;
    std::string error;
  } cases[] = {
      {object("{}"),
       "invalid args `text` for command `tts_speak`: command tts_speak missing required key text"},
      {object(R"({"Text":"x"})"),
       "invalid args `text` for command `tts_speak`: command tts_speak missing required key text"},
      {object(R"({"text":5})"),
       "invalid args `text` for command `tts_speak`: invalid type: integer `5`, expected a string"},
      {object(R"({"text":"x","lang":7,"rate":"1"})"),
       "invalid args `lang` for command `tts_speak`: invalid type: integer `7`, expected a string"},
      {object(R"({"text":"x","rate":"1"})"),
       "invalid args `rate` for command `tts_speak`: invalid type: string \"1\", expected f32"},
      {std::vector<uint8_t>{1, 2},
       "invalid args `text` for command `tts_speak`: command tts_speak expected a value for key "
       "text but the IPC call used a bytes payload"},
  };
  for (const auto& c : cases) {
    auto read = commands::read_speak_args(c.payload);
    // ASSERT, because std::get on the next line would throw for arguments that were read.
    ASSERT_TRUE(std::holds_alternative<bridge::ArgError>(read)) << c.error;
    EXPECT_EQ(std::get<bridge::ArgError>(read).text, c.error);
  }
}

// The limit counts Unicode characters, not bytes, so a cut does not fall inside a UTF-8 sequence.
TEST(SpeechCommandLine, FirstScalarsKeepsWholeCharacters) {
  const std::string a400(400, 'a');
  EXPECT_EQ(commands::first_scalars(a400 + "b", 400), a400);
  EXPECT_EQ(commands::first_scalars("short", 400), "short");
  // The 400th character lies outside the Basic Multilingual Plane (4 bytes).
  const std::string a399(399, 'a');
  // 399 letters and one 4-byte character are 400 characters in 403 bytes; only the z is dropped.
  EXPECT_EQ(commands::first_scalars(a399 + "\xF0\x9F\x98\x80" + "z", 400),
            a399 + "\xF0\x9F\x98\x80");
  // Persian letters are two bytes each: 400 of them are 800 bytes.
  std::string persian;
  for (int i = 0; i < 401; ++i) persian += "\xD8\xB3";
  EXPECT_EQ(commands::first_scalars(persian, 400).size(), 800u);
}

// The results follow (rate - 1) * 100, rounded with halves away from zero and held within -90 to
// 100. So 1.125 gives 12.5 and then 13, 0.375 gives -62.5 and then -63, and 5.0 stops at 100. No
// rate is the same as 1.0.
TEST(SpeechCommandLine, RateFactorBecomesTheSpeechRate) {
  const struct {
    std::optional<float> rate;
    int expected;
  } cases[] = {
      {std::nullopt, 0}, {1.0f, 0},    {0.0f, -90},   {-3.0f, -90}, {0.05f, -90},
      {0.1f, -90},       {5.0f, 100},  {2.0f, 100},   {1.5f, 50},   {1.125f, 13},
      {0.375f, -63},     {0.5f, -50},  {1.999f, 100}, {1.994f, 99},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(commands::speech_rate(c.rate), c.expected) << (c.rate ? *c.rate : -1.0f);
  }
}

// Both '-' and '_' separate, and the first of either ends the language: zh_Hant-TW gives zh. A
// leading separator leaves it empty, and letter case is kept.
TEST(SpeechCommandLine, LanguageIsThePartBeforeTheFirstSeparator) {
  const std::pair<std::string, std::string> cases[] = {
      {"fa-IR", "fa"}, {"en_US", "en"}, {"de", "de"}, {"", ""},
      {"-IR", ""},     {"_x", ""},      {"EN-us", "EN"}, {"zh_Hant-TW", "zh"},
  };
  for (const auto& [lang, expected] : cases) {
    EXPECT_EQ(commands::speech_language(lang), expected) << lang;
  }
}

// By the usual convention "--" ends the options, so a text like "-C --help" is spoken and not
// obeyed. The spoken text is the second parameter, not the "t" inside the arguments, which lets
// the caller pass a cut or changed text.
TEST(SpeechCommandLine, SpeakArgumentsEndTheOptionsBeforeTheText) {
  EXPECT_EQ(commands::speak_arguments({"t", "fa-IR", 1.5f}, "-C --help"),
            (Argv{"-r", "50", "-l", "fa", "--", "-C --help"}));
  EXPECT_EQ(commands::speak_arguments({"t", std::nullopt, std::nullopt}, " hi "),
            (Argv{"-r", "0", "--", " hi "}));
  // An empty lang still produces -l with an empty value; only nullopt leaves the option out.
  EXPECT_EQ(commands::speak_arguments({"t", "", 0.2f}, "x"),
            (Argv{"-r", "-80", "-l", "", "--", "x"}));
  EXPECT_EQ(commands::cancel_arguments(), (Argv{"-C"}));
}

// Records what the commands ask of the desktop.
class RecordingTool : public commands::SpeechTool {
 public:
  // What find() answers; false plays a desktop without a speech program.
  bool present = true;
  // The errno value speak() returns; 0 stands for a successful start.
  int speak_error = 0;
  std::vector<std::string> log;
  // The argument list of each speak() call, in call order.
  std::vector<Argv> spoken;

  bool find() override {
    log.push_back("find");
    return present;
  }
  void cancel() override { log.push_back("cancel"); }
  int speak(const Argv& args) override {
    log.push_back("speak");
    spoken.push_back(args);
    return speak_error;
  }
};

using Log = std::vector<std::string>;

TEST(TtsSpeak, CancelsThenSpeaksTheCutText) {
  RecordingTool tool;
  // "-n " and 397 letters make exactly 400 characters, so "bcd" is what the cut removes.
  const std::string text = "-n " + std::string(397, 'a') + "bcd";
  const Outcome outcome =
      commands::tts_speak(json{{"text", text}, {"lang", "en_US"}, {"rate", 0.375}}, tool);
  EXPECT_TRUE(std::holds_alternative<commands::Nothing>(outcome)) << error_of(outcome);
  EXPECT_EQ(tool.log, (Log{"find", "cancel", "speak"}));
  // ASSERT keeps the next line from indexing an empty vector.
  ASSERT_EQ(tool.spoken.size(), 1u);
  EXPECT_EQ(tool.spoken[0], (Argv{"-r", "-63", "-l", "en", "--", text.substr(0, 400)}));
}

// Program arguments end at a NUL, so one left in the text would cut the speech short there. Each
// becomes one space and still counts towards the limit: 399 letters and a NUL fill the 400, and
// the "b" is dropped. A text that is only whitespace after the replacement is blank.
TEST(TtsSpeak, ANulIsSpokenAsASpace) {
  using namespace std::string_literals;
  const std::string a399(399, 'a');
  const struct {
    // The rows need the s suffix: a plain literal would be converted only up to its first NUL.
    std::string text;
    std::optional<std::string> spoken;  // nullopt: nothing started after the search
  } cases[] = {
      {"abc\0def"s, "abc def"},
      {"\0\0x\0"s, "  x "},
      {"\0-C"s, " -C"},
      {a399 + "\0"s + "b", a399 + " "},
      {"\0"s, std::nullopt},
      {" \0\n"s, std::nullopt},
  };
  for (const auto& c : cases) {
    RecordingTool tool;
    const Outcome outcome = commands::tts_speak(json{{"text", c.text}}, tool);
    EXPECT_TRUE(std::holds_alternative<commands::Nothing>(outcome)) << error_of(outcome);
    if (!c.spoken) {
      EXPECT_EQ(tool.log, (Log{"find"})) << c.text.size();
      continue;
    }
    ASSERT_EQ(tool.spoken.size(), 1u) << c.text.size();
    EXPECT_EQ(tool.spoken[0], (Argv{"-r", "0", "--", *c.spoken}));
  }
}

// Blank covers Unicode spaces too: the last text is U+3000 and U+00A0. The command succeeds
// without a cancel, so speech already running is left alone.
TEST(TtsSpeak, BlankTextStartsNothingAfterTheSearch) {
  for (const char* blank : {"", "   ", " \n\t\r ", "\xE3\x80\x80\xC2\xA0"}) {
    RecordingTool tool;
    const Outcome outcome = commands::tts_speak(json{{"text", blank}}, tool);
    EXPECT_TRUE(std::holds_alternative<commands::Nothing>(outcome)) << error_of(outcome);
    EXPECT_EQ(tool.log, (Log{"find"}));
  }
  // Blank within the first 400 characters, whatever follows.
  RecordingTool tool;
  // The cut comes before the blank check, so "late" is already gone when the text is judged.
  commands::tts_speak(json{{"text", std::string(400, ' ') + "late"}}, tool);
  EXPECT_EQ(tool.log, (Log{"find"}));
}

// The blank text is refused just like "hello", which shows that the search result is acted on
// before blankness is.
TEST(TtsSpeak, NoBackendIsRefusedBeforeTheTextIsLookedAt) {
  for (const char* text : {"hello", "  "}) {
    RecordingTool tool;
    tool.present = false;
    EXPECT_EQ(error_of(commands::tts_speak(json{{"text", text}}, tool)), "no tts backend");
    EXPECT_EQ(tool.log, (Log{"find"}));
  }
}

// An empty log shows that the arguments are read before the tool is even searched for.
TEST(TtsSpeak, ArgumentErrorsRunNothing) {
  RecordingTool tool;
  EXPECT_EQ(error_of(commands::tts_speak(json::object(), tool)),
            "invalid args `text` for command `tts_speak`: command tts_speak missing required "
            "key text");
  EXPECT_TRUE(tool.log.empty());
}

TEST(TtsSpeak, AFailedStartIsTheSystemErrorText) {
  RecordingTool tool;
  // The value returned by speak() is treated as an errno; comparing through os_error_text keeps
  // the system's wording out of the test.
  tool.speak_error = ENOENT;
  EXPECT_EQ(error_of(commands::tts_speak(json{{"text", "hi"}}, tool)),
            commands::os_error_text(ENOENT));
}

// A missing speech program is no error for a stop: the cancel is skipped and the reply is still
// Nothing.
TEST(TtsStop, CancelsOnlyWhenTheSpeechCommandExists) {
  for (bool present : {true, false}) {
    RecordingTool tool;
    tool.present = present;
    EXPECT_TRUE(std::holds_alternative<commands::Nothing>(commands::tts_stop(tool)));
    EXPECT_EQ(tool.log, present ? (Log{"find", "cancel"}) : (Log{"find"}));
  }
}

// The availability object holds the first answer, true or false, so flipping present goes
// unnoticed and find is logged once for two calls. Each round needs a new object, or the first
// round's answer would carry over.
TEST(TtsAvailable, FirstAnswerIsKept) {
  for (bool present : {true, false}) {
    RecordingTool tool;
    tool.present = present;
    commands::SpeechAvailability availability;
    EXPECT_EQ(std::get<bool>(commands::tts_available(tool, availability)), present);
    tool.present = !present;
    EXPECT_EQ(std::get<bool>(commands::tts_available(tool, availability)), present);
    EXPECT_EQ(tool.log, (Log{"find"}));
  }
}

}  // namespace
