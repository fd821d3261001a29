#include "bridge/args.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using bridge::ArgError;
using bridge::Payload;
using nlohmann::json;

Payload object(const char* text) { return json::parse(text); }
Payload bytes() { return std::vector<uint8_t>{1, 2, 3}; }

template <class T>
std::string error_of(const bridge::ArgResult<T>& r) {
  const auto* e = std::get_if<ArgError>(&r);
  return e ? e->text : "(no error)";
}

TEST(DescribeJsonValue, NamesEveryKind) {
  const std::pair<const char*, const char*> cases[] = {
      {"null", "null"},
      {"true", "boolean `true`"},
      {"false", "boolean `false`"},
      {"5", "integer `5`"},
      {"-1", "integer `-1`"},
      {"18446744073709551615", "integer `18446744073709551615`"},
      {"2.5", "floating point `2.5`"},
      {"2.0", "floating point `2.0`"},
      {"1e300", "floating point `1e+300`"},
      {R"("x")", R"(string "x")"},
      {R"("a\"b")", R"(string "a\"b")"},
      {"[1]", "sequence"},
      {"{}", "map"},
  };
  for (const auto& [text, want] : cases) {
    EXPECT_EQ(bridge::describe_json_value(json::parse(text)), want) << text;
  }
}

TEST(ReadString, RequiredKey) {
  struct Case { Payload payload; const char* want_error; const char* want_value; };
  const Case cases[] = {
      {object(R"({"text":"hello","extra":1})"), nullptr, "hello"},
      {object(R"({"text":""})"), nullptr, ""},
      {object("{}"),
       "invalid args `text` for command `tts_speak`: command tts_speak missing required key text",
       nullptr},
      {object(R"({"Text":"hello"})"),
       "invalid args `text` for command `tts_speak`: command tts_speak missing required key text",
       nullptr},
      {object("[\"text\"]"),
       "invalid args `text` for command `tts_speak`: command tts_speak missing required key text",
       nullptr},
      {object("null"),
       "invalid args `text` for command `tts_speak`: command tts_speak missing required key text",
       nullptr},
      {object(R"({"text":5})"),
       "invalid args `text` for command `tts_speak`: invalid type: integer `5`, expected a string",
       nullptr},
      {object(R"({"text":null})"),
       "invalid args `text` for command `tts_speak`: invalid type: null, expected a string", nullptr},
      {object(R"({"text":["a"]})"),
       "invalid args `text` for command `tts_speak`: invalid type: sequence, expected a string",
       nullptr},
      {bytes(),
       "invalid args `text` for command `tts_speak`: command tts_speak expected a value for key "
       "text but the IPC call used a bytes payload",
       nullptr},
  };
  for (const auto& c : cases) {
    const auto got = bridge::read_string(c.payload, "tts_speak", "text");
    if (c.want_error) {
      EXPECT_EQ(error_of(got), c.want_error);
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(got)) << error_of(got);
      EXPECT_EQ(std::get<std::string>(got), c.want_value);
    }
  }
}

TEST(ReadOptional, AbsentOrNullIsNotGiven) {
  for (const char* text : {"{}", R"({"lang":null})", "[1,2]", "7"}) {
    const auto got = bridge::read_optional_string(object(text), "tts_speak", "lang");
    ASSERT_TRUE(std::holds_alternative<std::optional<std::string>>(got)) << text;
    EXPECT_FALSE(std::get<std::optional<std::string>>(got)) << text;
  }
  const auto f = bridge::read_optional_f32(object(R"({"text":"x"})"), "tts_speak", "rate");
  ASSERT_TRUE(std::holds_alternative<std::optional<float>>(f));
  EXPECT_FALSE(std::get<std::optional<float>>(f));
}

TEST(ReadOptional, WrongTypeAndBytesStillFail) {
  EXPECT_EQ(error_of(bridge::read_optional_string(object(R"({"lang":false})"), "tts_speak", "lang")),
            "invalid args `lang` for command `tts_speak`: invalid type: boolean `false`, expected a string");
  EXPECT_EQ(error_of(bridge::read_optional_f32(object(R"({"rate":"1"})"), "tts_speak", "rate")),
            "invalid args `rate` for command `tts_speak`: invalid type: string \"1\", expected f32");
  EXPECT_EQ(error_of(bridge::read_optional_f64(object(R"({"width":{}})"), "tirsa_window_ctl", "width")),
            "invalid args `width` for command `tirsa_window_ctl`: invalid type: map, expected f64");
  EXPECT_EQ(error_of(bridge::read_optional_u64(bytes(), "tirsa_update_begin", "total")),
            "invalid args `total` for command `tirsa_update_begin`: command tirsa_update_begin "
            "expected a value for key total but the IPC call used a bytes payload");
}

TEST(ReadFloats, AnyNumberConvertedToTheWidth) {
  const std::pair<const char*, double> cases[] = {
      {R"({"v":1})", 1.0}, {R"({"v":-3})", -3.0}, {R"({"v":0.5})", 0.5},
      {R"({"v":1e3})", 1000.0}, {R"({"v":18446744073709551615})", 18446744073709551615.0},
  };
  for (const auto& [text, want] : cases) {
    const auto d = bridge::read_f64(object(text), "c", "v");
    ASSERT_TRUE(std::holds_alternative<double>(d)) << error_of(d);
    EXPECT_EQ(std::get<double>(d), want) << text;
    const auto f = bridge::read_optional_f32(object(text), "c", "v");
    ASSERT_TRUE(std::holds_alternative<std::optional<float>>(f)) << error_of(f);
    EXPECT_EQ(*std::get<std::optional<float>>(f), static_cast<float>(want)) << text;
  }
  const auto narrowed = bridge::read_f32(object(R"({"v":0.1})"), "c", "v");
  EXPECT_EQ(std::get<float>(narrowed), 0.1f);
}

TEST(ReadU64, RangeAndType) {
  const auto ok = bridge::read_optional_u64(object(R"({"total":18446744073709551615})"),
                                            "tirsa_update_begin", "total");
  ASSERT_TRUE(std::holds_alternative<std::optional<uint64_t>>(ok)) << error_of(ok);
  EXPECT_EQ(*std::get<std::optional<uint64_t>>(ok), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(std::get<uint64_t>(bridge::read_u64(object(R"({"total":0})"), "c", "total")), 0u);

  const std::pair<const char*, const char*> errors[] = {
      {R"({"total":-1})",
       "invalid args `total` for command `tirsa_update_begin`: invalid value: integer `-1`, expected u64"},
      {R"({"total":2.5})",
       "invalid args `total` for command `tirsa_update_begin`: invalid type: floating point `2.5`, expected u64"},
      {R"({"total":3.0})",
       "invalid args `total` for command `tirsa_update_begin`: invalid type: floating point `3.0`, expected u64"},
      {R"({"total":18446744073709551616})",  // beyond 64 bits the reader holds a float
       "invalid args `total` for command `tirsa_update_begin`: invalid type: floating point "
       "`18446744073709551616.0`, expected u64"},
      {R"({"total":"5"})",
       "invalid args `total` for command `tirsa_update_begin`: invalid type: string \"5\", expected u64"},
  };
  for (const auto& [text, want] : errors) {
    EXPECT_EQ(error_of(bridge::read_optional_u64(object(text), "tirsa_update_begin", "total")), want);
  }
}

TEST(ReadStringList, ArrayOfStrings) {
  using List = std::vector<std::string>;
  const std::pair<const char*, List> good[] = {
      {R"({"paths":[]})", {}},
      {R"({"paths":["a","",".."]})", {"a", "", ".."}},
      {R"({"paths":["\u00e9"]})", {"\u00e9"}},
  };
  for (const auto& [text, want] : good) {
    const auto read = bridge::read_string_list(object(text), "plugin:path|join", "paths");
    ASSERT_TRUE(std::holds_alternative<List>(read)) << error_of(read);
    EXPECT_EQ(std::get<List>(read), want) << text;
  }

  const std::string prefix = "invalid args `paths` for command `plugin:path|join`: ";
  const std::pair<Payload, std::string> errors[] = {
      {object("{}"), "command plugin:path|join missing required key paths"},
      {object(R"({"paths":null})"), "invalid type: null, expected a sequence of strings"},
      {object(R"({"paths":"a/b"})"), "invalid type: string \"a/b\", expected a sequence of strings"},
      {object(R"({"paths":{"0":"a"}})"), "invalid type: map, expected a sequence of strings"},
      {object(R"({"paths":["a",1]})"), "invalid type: integer `1`, expected a string"},
      {object(R"({"paths":["a",null]})"), "invalid type: null, expected a string"},
      {object(R"({"paths":[["a"]]})"), "invalid type: sequence, expected a string"},
      {bytes(), "command plugin:path|join expected a value for key paths but the IPC call used a bytes payload"},
  };
  for (const auto& [payload, reason] : errors) {
    EXPECT_EQ(error_of(bridge::read_string_list(payload, "plugin:path|join", "paths")), prefix + reason);
  }
}

TEST(ReadBool, OnlyTrueAndFalse) {
  EXPECT_TRUE(std::get<bool>(bridge::read_bool(object(R"({"on":true})"), "c", "on")));
  EXPECT_FALSE(*std::get<std::optional<bool>>(bridge::read_optional_bool(object(R"({"on":false})"), "c", "on")));
  EXPECT_FALSE(std::get<std::optional<bool>>(bridge::read_optional_bool(object(R"({"on":null})"), "c", "on")));
  const std::pair<const char*, const char*> errors[] = {
      {R"({"on":1})", "invalid args `on` for command `c`: invalid type: integer `1`, expected a boolean"},
      {R"({"on":"true"})", "invalid args `on` for command `c`: invalid type: string \"true\", expected a boolean"},
      {R"({"on":null})", "invalid args `on` for command `c`: invalid type: null, expected a boolean"},
  };
  for (const auto& [text, want] : errors) EXPECT_EQ(error_of(bridge::read_bool(object(text), "c", "on")), want);
}

TEST(ReadArrays, BytesAndIds) {
  EXPECT_EQ(std::get<std::vector<uint8_t>>(bridge::read_byte_array(object(R"({"b":[0,7,255]})"), "c", "b")),
            (std::vector<uint8_t>{0, 7, 255}));
  EXPECT_TRUE(std::get<std::vector<uint8_t>>(bridge::read_byte_array(object(R"({"b":[]})"), "c", "b")).empty());
  EXPECT_EQ(std::get<std::vector<uint64_t>>(bridge::read_u64_array(object(R"({"i":[1,18446744073709551615]})"),
                                                                   "c", "i")),
            (std::vector<uint64_t>{1, std::numeric_limits<uint64_t>::max()}));
  const std::pair<const char*, const char*> byte_errors[] = {
      {R"({"b":[1,256]})", "invalid args `b` for command `c`: invalid value: integer `256`, expected u8"},
      {R"({"b":[-1]})", "invalid args `b` for command `c`: invalid value: integer `-1`, expected u8"},
      {R"({"b":[1.5]})", "invalid args `b` for command `c`: invalid type: floating point `1.5`, expected u8"},
      {R"({"b":["1"]})", "invalid args `b` for command `c`: invalid type: string \"1\", expected u8"},
      {R"({"b":[[1]]})", "invalid args `b` for command `c`: invalid type: sequence, expected u8"},
      {R"({"b":"AAEC"})", "invalid args `b` for command `c`: invalid type: string \"AAEC\", expected a sequence of u8"},
      {R"({"b":{"0":1}})", "invalid args `b` for command `c`: invalid type: map, expected a sequence of u8"},
  };
  for (const auto& [text, want] : byte_errors) {
    EXPECT_EQ(error_of(bridge::read_byte_array(object(text), "c", "b")), want);
  }
  EXPECT_EQ(error_of(bridge::read_u64_array(object(R"({"i":[1,-2]})"), "c", "i")),
            "invalid args `i` for command `c`: invalid value: integer `-2`, expected u64");
  EXPECT_EQ(error_of(bridge::read_byte_array(bytes(), "c", "b")),
            "invalid args `b` for command `c`: command c expected a value for key b but the IPC call used a bytes "
            "payload");
}

TEST(ReadOptionalObject, MapOrNothing) {
  auto given = bridge::read_optional_object(object(R"({"at":{"x":1}})"), "c", "at");
  ASSERT_TRUE(std::get<std::optional<json>>(given).has_value());
  EXPECT_EQ(*std::get<std::optional<json>>(given), json::parse(R"({"x":1})"));
  EXPECT_FALSE(std::get<std::optional<json>>(bridge::read_optional_object(object("{}"), "c", "at")).has_value());
  EXPECT_EQ(error_of(bridge::read_optional_object(object(R"({"at":[1,2]})"), "c", "at")),
            "invalid args `at` for command `c`: invalid type: sequence, expected a map");
}

}  // namespace
