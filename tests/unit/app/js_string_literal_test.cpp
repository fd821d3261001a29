#include "text/js_string_literal.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>
#include <utility>

namespace {

TEST(JsStringLiteral, EscapesExactlyWhatTheTableSays) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> cases[] = {
      {"", R"("")"},
      {"https://app.example/app/alerts?standalone=1&sv=1.1.0.15",
       R"("https://app.example/app/alerts?standalone=1&sv=1.1.0.15")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(a\b)", R"("a\\b")"},
      {"a\0b"s, R"("a\0b")"},
      {"a\0" "1"s, R"("a\x001")"},                                // \0 before a digit would be octal
      {"\0" "9\0"s, R"("\x009\0")"},
      {"\0\0" "0"s, R"("\0\x000")"},
      {"\t\n\r", R"("\t\n\r")"},
      {"\x01\x1f\x7f", R"("\u{1}\u{1f}\u{7f}")"},                 // other Cc
      {"e\xcc\x81", R"("e\u{301}")"},                               // combining acute (Grapheme_Extend)
      {"\xe2\x80\x8c", R"("\u{200c}")"},                            // ZWNJ: Grapheme_Extend and Cf
      {"\xe2\x80\xa8\xe2\x80\xa9", R"("\u{2028}\u{2029}")"},        // Zl, Zp
      {"\xe2\x80\x8b", R"("\u{200b}")"},                            // zero width space, Cf
      {"a b\xc2\xa0" "c", R"("a b\u{a0}c")"},                       // U+00A0 is Zs, the space is not
      {"\xee\x80\x80", R"("\u{e000}")"},                            // private use
      {"\xf4\x8f\xbf\xbf", R"("\u{10ffff}")"},                      // unassigned
      {"\xd9\xbe\xd8\xa7", "\"\xd9\xbe\xd8\xa7\""},                 // Persian letters stay
      {"it's", R"("it's")"},                                        // single quote stays
      {"\xf0\x9f\x94\x94", "\"\xf0\x9f\x94\x94\""},                 // a bell emoji stays
      {"a\xff" "b", R"("a\u{fffd}b")"},                             // ill-formed byte
  };
  for (const auto& [value, literal] : cases) {
    EXPECT_EQ(text::js_string_literal(value), literal) << value;
  }
}

}  // namespace

// An ASCII character is escaped as a code point exactly when ICU calls it a control.
TEST(JsStringLiteral, AsciiControlsAgreeWithIcu) {
  for (int c = 0; c < 0x80; ++c) {
    if (c == 0 || c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '\\') continue;  // short escapes
    const std::string literal = text::js_string_literal(std::string(1, static_cast<char>(c)));
    const bool escaped = literal.find("\\u{") != std::string::npos;
    EXPECT_EQ(escaped, u_charType(c) == U_CONTROL_CHAR) << "code point " << c << ": " << literal;
  }
}
