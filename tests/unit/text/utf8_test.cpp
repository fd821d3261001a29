#include "text/utf8.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

constexpr const char* kFffd = "\xEF\xBF\xBD";

TEST(LossyUtf8, OneReplacementPerMaximalSubpart) {
  const std::string r = kFffd;
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain.AppImage", "plain.AppImage"},
      {"\xD8\xAA\xDB\x8C\xD8\xB1\xD8\xB3\xD8\xA7", "\xD8\xAA\xDB\x8C\xD8\xB1\xD8\xB3\xD8\xA7"},  // Persian
      {"\xF0\x9F\x94\x94", "\xF0\x9F\x94\x94"},  // outside the BMP
      {"a\xFFz", "a" + r + "z"},
      {"\xC0\xAF", r + r},           // overlong lead: each byte alone
      {"\xE0\x80\xAF", r + r + r},   // second byte out of range after E0
      {"\xED\xA0\x80", r + r + r},   // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"\xE2\x82", r},               // cut short: one replacement
      {"\xF0\x9F\x94z", r + "z"},
      {"\xE2\x82\xE2\x82\xAC", r + "\xE2\x82\xAC"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(text::lossy_utf8(in), want) << in;
}

}  // namespace
