#include "text/unicode.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>
#include <utility>

namespace {

TEST(Utf8, ValidAndInvalidSequences) {
  struct Case { std::string bytes; bool valid; };
  const Case cases[] = {
      {"", true},
      {"plain ascii", true},
      {"\xd8\xa7\xd8\xb3", true},        // Persian letters
      {"\xf0\x9f\x98\x80", true},        // U+1F600
      {"\xff", false},
      {"\xc0\xaf", false},               // overlong "/"
      {"\xed\xa0\x80", false},           // surrogate U+D800
      {"\xf4\x90\x80\x80", false},       // above U+10FFFF
      {"ab\xe2\x82", false},             // truncated
  };
  for (const auto& c : cases) EXPECT_EQ(text::is_valid_utf8(c.bytes), c.valid) << c.bytes;
}

TEST(Trim, RemovesEveryWhiteSpaceCharacterAtBothEnds) {
  EXPECT_EQ(text::trim_white_space(" \t\n\v\f\r x y \r\n"), "x y");
  // U+0085, U+00A0, U+1680, U+2000, U+200A, U+2028, U+2029, U+202F, U+205F, U+3000
  EXPECT_EQ(text::trim_white_space("\xc2\x85\xc2\xa0\xe1\x9a\x80\xe2\x80\x80\xe2\x80\x8a" "fa"
                                   "\xe2\x80\xa8\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\x9f\xe3\x80\x80"),
            "fa");
  // U+200B (zero width space) is not White_Space.
  EXPECT_EQ(text::trim_white_space("\xe2\x80\x8b" "a"), "\xe2\x80\x8b" "a");
  EXPECT_TRUE(text::is_blank("  \xe3\x80\x80 "));
  EXPECT_TRUE(text::is_blank(""));
  EXPECT_FALSE(text::is_blank(" 0 "));
}

TEST(Lower, UsesTheUnicodeMapping) {
  EXPECT_EQ(text::to_lower("Fa"), "fa");
  EXPECT_EQ(text::to_lower("\xc3\x89"), "\xc3\xa9");  // É -> é
  EXPECT_EQ(text::to_lower("FIL"), "fil");
}

TEST(Lower, AsciiAndNonAsciiTextTable) {
  using namespace std::string_literals;
  std::string every_ascii, every_ascii_lower;
  for (int c = 0; c < 0x80; ++c) {
    every_ascii += static_cast<char>(c);
    every_ascii_lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {every_ascii, every_ascii_lower},
      {"EN-US", "en-us"},
      {"a\0B"s, "a\0b"s},
      {"FA-IR\xc3\x89", "fa-ir\xc3\xa9"},                 // ASCII before a non-ASCII letter
      {"\xc4\xb0STANBUL", "i\xcc\x87stanbul"},            // U+0130: the full mapping, two code points
      {"\xce\xa3\xce\x91\xce\xa3", "\xcf\x83\xce\xb1\xcf\x82"},  // final sigma in context
      {"\xe2\x84\xaa", "k"},                               // KELVIN SIGN lower-cases to ASCII
  };
  for (const auto& [value, lower] : cases) {
    EXPECT_EQ(text::to_lower(value), lower) << value;
  }
}

}  // namespace

// Every ASCII character is trimmed exactly when ICU calls it white space.
TEST(Trim, AsciiAgreesWithIcu) {
  for (int c = 0; c < 0x80; ++c) {
    const std::string one = "x" + std::string(1, static_cast<char>(c));
    const bool trimmed = text::trim_white_space(one) == "x";
    EXPECT_EQ(trimmed, static_cast<bool>(u_hasBinaryProperty(c, UCHAR_WHITE_SPACE))) << "code point " << c;
  }
}
