/*
 * Checks which texts signin::parse_shared_record accepts as a record and what it reads from them.
 * A table pairs each text with the updated_at it must give, or with no value where the text must
 * be refused, and one loop parses them and compares the fields. Most texts come from object(),
 * which fills in the usual members and lets a case change v or append more; cases about order,
 * absent members or the array form spell out their text. A second test feeds nesting of a million
 * levels, which must be refused without exhausting the stack.
 */
#include "signin/record_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Exactly the shortest length accepted: the case that drops its first character, leaving 15 bytes,
// is refused.
const std::string kToken = "abcdefghijklmnop";  // 16 bytes
const std::string kUser = "u-1";

// A record text with the given members spliced between the usual ones.
std::string object(const std::string& v, const std::string& extra = "") {
  // Both arguments are pasted in as raw JSON, so `v` may be a value of whatever type, or a
  // malformed one such as 01, and `extra` must bring its own leading comma. object("1",
  // ",\"updated_at\":5") ends in "updated_at":5 followed by the closing brace.
  return "{\"v\":" + v + ",\"user_id\":\"" + kUser + "\",\"refresh_token\":\"" + kToken + "\"" + extra + "}";
}

struct Case {
  const char* what;
  std::string text;
  // A record without updated_at reads as 0, so 0 here means accepted and only an empty optional
  // means refused.
  std::optional<int64_t> updated_at;  // none: refused
};

TEST(ParseSharedRecord, ReadsOnlyWhatTheRulesAllow) {
  // The record's own object is the first of the kMaxRecordNesting levels.
  const std::string nested_ok =
      std::string(signin::kMaxRecordNesting - 1, '[') + std::string(signin::kMaxRecordNesting - 1, ']');
  // One level too many once it sits inside the record: with a limit of 8, nested_ok has 7 arrays
  // and makes 8 levels with the object, while nested_deep has 8 arrays and makes 9.
  const std::string nested_deep =
      std::string(signin::kMaxRecordNesting, '[') + std::string(signin::kMaxRecordNesting, ']');
  const Case cases[] = {
      {"written form", object("1", ",\"updated_at\":5"), 5},
      {"no updated_at", object("1"), 0},
      {"members in any order",
       "{\"updated_at\":-9,\"refresh_token\":\"" + kToken + "\",\"user_id\":\"" + kUser + "\",\"v\":1}", -9},
      {"white space around and inside", " \t\r\n" + object(" 1 ", " , \"updated_at\" : 3 ") + "\n ", 3},
      {"updated_at int64 max", object("1", ",\"updated_at\":9223372036854775807"), INT64_MAX},
      {"updated_at int64 min", object("1", ",\"updated_at\":-9223372036854775808"), INT64_MIN},
      {"escaped key", "{\"\\u0076\":1,\"user_id\":\"" + kUser + "\",\"refresh_token\":\"" + kToken + "\"}",
       0},
      {"escaped value", "{\"v\":1,\"user_id\":\"u\\u002d1\",\"refresh_token\":\"" + kToken + "\"}", 0},
      {"unknown members of every type skipped",
       object("1",
              ",\"a\":[1,{\"v\":2}],\"b\":{\"user_id\":5},\"c\":null,\"d\":1.5e3,\"e\":true,\"f\":\"x\""),
       0},
      {"unknown key differing in case", object("1", ",\"V\":7,\"User_id\":null"), 0},
      {"skipped member nested to the limit", object("1", ",\"x\":" + nested_ok), 0},
      {"array of three", "[1,\"" + kUser + "\",\"" + kToken + "\"]", 0},
      {"array of four", "[1,\"" + kUser + "\",\"" + kToken + "\",77]", 77},

      {"empty", "", std::nullopt},
      {"white space only", " \n\t ", std::nullopt},
      {"a string", "\"x\"", std::nullopt},
      {"a number", "1", std::nullopt},
      {"null", "null", std::nullopt},
      {"trailing garbage", object("1") + "x", std::nullopt},
      {"two values", object("1") + object("1"), std::nullopt},
      {"byte-order mark", "\xEF\xBB\xBF" + object("1"), std::nullopt},
      {"form feed is not JSON white space", "\f" + object("1"), std::nullopt},
      {"comment", "/**/" + object("1"), std::nullopt},
      {"trailing comma", "{\"v\":1,\"user_id\":\"" + kUser + "\",\"refresh_token\":\"" + kToken + "\",}",
       std::nullopt},
      {"v is 2", object("2"), std::nullopt},
      {"v is 0", object("0"), std::nullopt},
      {"v is 1.0", object("1.0"), std::nullopt},
      {"v is 1e0", object("1e0"), std::nullopt},
      {"v is a string", object("\"1\""), std::nullopt},
      {"v is -1", object("-1"), std::nullopt},
      {"v is 256", object("256"), std::nullopt},
      {"v is null", object("null"), std::nullopt},
      {"v is true", object("true"), std::nullopt},
      {"v is an array", object("[1]"), std::nullopt},
      {"v is 01", object("01"), std::nullopt},
      {"v missing", "{\"user_id\":\"" + kUser + "\",\"refresh_token\":\"" + kToken + "\"}", std::nullopt},
      {"user_id missing", "{\"v\":1,\"refresh_token\":\"" + kToken + "\"}", std::nullopt},
      {"refresh_token missing", "{\"v\":1,\"user_id\":\"" + kUser + "\"}", std::nullopt},
      {"second user_id", object("1", ",\"user_id\":\"" + kUser + "\""), std::nullopt},
      {"second v", object("1", ",\"v\":1"), std::nullopt},
      {"second updated_at", object("1", ",\"updated_at\":1,\"updated_at\":1"), std::nullopt},
      {"user_id a number", "{\"v\":1,\"user_id\":5,\"refresh_token\":\"" + kToken + "\"}", std::nullopt},
      {"user_id null", "{\"v\":1,\"user_id\":null,\"refresh_token\":\"" + kToken + "\"}", std::nullopt},
      {"refresh_token an object", "{\"v\":1,\"user_id\":\"u\",\"refresh_token\":{}}", std::nullopt},
      {"updated_at a fraction", object("1", ",\"updated_at\":1.5"), std::nullopt},
      {"updated_at integral float", object("1", ",\"updated_at\":10.0"), std::nullopt},
      {"updated_at exponent", object("1", ",\"updated_at\":1e3"), std::nullopt},
      {"updated_at above int64", object("1", ",\"updated_at\":9223372036854775808"), std::nullopt},
      {"updated_at below int64", object("1", ",\"updated_at\":-9223372036854775809"), std::nullopt},
      {"updated_at a string", object("1", ",\"updated_at\":\"5\""), std::nullopt},
      {"updated_at null", object("1", ",\"updated_at\":null"), std::nullopt},
      {"user_id of 65 bytes", "[1,\"" + std::string(65, 'u') + "\",\"" + kToken + "\"]", std::nullopt},
      {"user_id with a dot", "[1,\"u.1\",\"" + kToken + "\"]", std::nullopt},
      {"refresh_token of 15 bytes", "[1,\"u\",\"" + kToken.substr(1) + "\"]", std::nullopt},
      {"refresh_token with a space", "[1,\"u\",\"" + kToken + " \"]", std::nullopt},
      {"array of two", "[1,\"" + kUser + "\"]", std::nullopt},
      {"array of five", "[1,\"" + kUser + "\",\"" + kToken + "\",7,8]", std::nullopt},
      {"array of five, fifth a container", "[1,\"" + kUser + "\",\"" + kToken + "\",7,[]]", std::nullopt},
      {"array element of the wrong type", "[1,\"" + kUser + "\",\"" + kToken + "\",\"7\"]", std::nullopt},
      {"array with v as a string", "[\"1\",\"" + kUser + "\",\"" + kToken + "\"]", std::nullopt},
      {"unknown member nested too deeply", object("1", ",\"x\":" + nested_deep), std::nullopt},
      {"lone surrogate in a skipped string", object("1", ",\"x\":\"\\ud800\""), std::nullopt},
      {"raw control character in a string", object("1", ",\"x\":\"a\tb\""), std::nullopt},
      {"invalid UTF-8 in a skipped string", object("1", ",\"x\":\"\xff\""), std::nullopt},
      {"unterminated", object("1").substr(0, 20), std::nullopt},
  };
  // The unterminated text is cut after 20 bytes, which falls inside the user_id string, just after
  // "u-".
  for (const Case& c : cases) {
    auto record = signin::parse_shared_record(c.text);
    // Stops at the first case that goes the wrong way. Past this line both optionals are filled or
    // both are empty, so the one check of `record` below also covers reading *c.updated_at.
    ASSERT_EQ(record.has_value(), c.updated_at.has_value()) << c.what;
    if (!record) continue;
    EXPECT_EQ(record->v, 1) << c.what;
    EXPECT_EQ(record->user_id, kUser) << c.what;
    EXPECT_EQ(record->refresh_token, kToken) << c.what;
    EXPECT_EQ(record->updated_at, *c.updated_at) << c.what;
  }
}

TEST(ParseSharedRecord, SurvivesNestingFarBeyondTheLimit) {
  // A parser that recursed once per level without a limit would run out of stack here and take the
  // whole test program down, instead of failing one check.
  std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
  EXPECT_FALSE(signin::parse_shared_record(object("1", ",\"x\":" + deep)));
  // Already malformed at the second brace, since an object must begin with a key or end; it must
  // be refused there, whatever follows.
  EXPECT_FALSE(signin::parse_shared_record(std::string(1'000'000, '{')));
}

}  // namespace
