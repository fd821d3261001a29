/*
 * Runs bridge::JsonReader over literal texts to pin down what it accepts and refuses. Accepted
 * values are compared with nlohmann's own parser as the reference, while refused ones need only
 * fail. The later tests drive the reader directly, because they need its starting depth, its
 * string limit or its failure reason.
 */
#include "bridge/json_reader.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using bridge::JsonReader;
using nlohmann::json;

// Succeeds only if a single value takes up the whole text: for "[1] 2" the array reads well, but
// at_end() then turns the result into nullopt.
std::optional<json> read(std::string_view text) {
  JsonReader reader(text, 0, 64);
  json out;
  if (!reader.value(out) || !reader.at_end()) return std::nullopt;
  return out;
}

TEST(JsonReader, ReadsWhatTheGeneralParserReads) {
  // The long integers straddle the 64-bit ranges: 18446744073709551615 still fits an unsigned
  // integer, one more has to become a double.
  const char* cases[] = {
      R"({"a":[1,2,{"b":null}],"c":"d"})",
      R"( [ true , false , null ] )",
      R"("\"\\\/\b\f\n\r\t\u0041\u00e9\u4e2d\ud83d\ude00")",
      "\"\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85\"",
      "0", "-0", "12", "-12", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
      "-9223372036854775809", "2.5", "-1.5e3", "1E-2", "1e300",
      R"({"k":1,"k":2})",
      R"("a\u0000b")",
  };
  for (const char* text : cases) {
    auto got = read(text);
    ASSERT_TRUE(got) << text;
    const json want = json::parse(text);
    EXPECT_EQ(*got, want) << text;
    // nlohmann compares numbers across types, so 1 equals 1.0; only this line notices an integer
    // read as a double.
    EXPECT_EQ(got->type(), want.type()) << text;
  }
}

TEST(JsonReader, RefusesWhatJsonDoesNotAllow) {
  // Among the bad bytes, c0 80 is an overlong NUL and ed a0 80 a surrogate encoded in UTF-8; 1e400
  // overflows a double.
  const char* cases[] = {
      "", "[", "[1,]", "{\"a\"}", "{\"a\":1,}", "01", "1.", ".5", "+1", "-", "1e", "tru", "nul",
      "\"a", "\"\\x\"", "\"\\u12\"", "\"a\tb\"", "\"\xc0\x80\"", "\"\xed\xa0\x80\"", "1e400", "[1] 2", "{1:2}",
  };
  for (const char* text : cases) EXPECT_FALSE(read(text)) << text;
}

// A lone surrogate escape reads as U+FFFD; a pair reads as its code point.
TEST(JsonReader, LoneSurrogatesReadAsReplacementCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {R"("\ud800")", "\xef\xbf\xbd"},
      {R"("\udc00x")", "\xef\xbf\xbdx"},
      {R"("\ud800\u0041")", "\xef\xbf\xbd" "A"},
      {R"("\ud800\ud800\udc00")", "\xef\xbf\xbd\xf0\x90\x80\x80"},
      {R"("a\ud83d")", "a\xef\xbf\xbd"},
  };
  for (const auto& [text, want] : cases) {
    auto got = read(text);
    ASSERT_TRUE(got) << text;
    EXPECT_EQ(got->get<std::string>(), want) << text;
  }
}

TEST(JsonReader, DepthCountsFromTheLevelsAlreadyOpen) {
  const std::string at_limit = std::string(4, '[') + std::string(4, ']');
  const std::string over = std::string(5, '[') + std::string(5, ']');
  // One level counts as open already, so four brackets reach the limit of 5 and five would make 6.
  JsonReader fits(at_limit, 1, 5);
  json out;
  EXPECT_TRUE(fits.value(out));
  JsonReader deep(over, 1, 5);
  EXPECT_FALSE(deep.value(out));
  EXPECT_EQ(deep.failure(), JsonReader::Failure::TooDeep);
}

TEST(JsonReader, StringLimit) {
  JsonReader reader(R"("abcdef")", 0, 1);
  std::string out;
  EXPECT_FALSE(reader.string(out, 5));
  EXPECT_EQ(reader.failure(), JsonReader::Failure::TooLong);
}

}  // namespace
