#include "text/base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {


std::optional<std::string> as_text(const std::optional<std::vector<uint8_t>>& bytes) {
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> decoded(std::string_view text) { return as_text(text::decode_base64_lenient(text)); }

TEST(CanonicalBase64, PaddedNoBlanksZeroTrailingBits) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"", ""},
      {"TWFu", "Man"},
      {"TWE=", "Ma"},
      {"TQ==", "M"},
      {"+/+/", "\xFB\xFF\xBF"},
      {"TWE", std::nullopt},     // not a multiple of 4
      {"TQ=", std::nullopt},
      {"TWF=", std::nullopt},    // trailing bits not zero
      {"TR==", std::nullopt},
      {"TW Fu", std::nullopt},   // no blanks
      {"TW\nFu", std::nullopt},
      {"T===", std::nullopt},
      {"=TWF", std::nullopt},
      {"TQ==TWFu", std::nullopt},  // padding only at the end
      {"TW-u", std::nullopt},    // not the URL-safe alphabet
      {"TW_u", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(as_text(text::decode_base64_canonical(text)), expected) << text;
}

TEST(LenientBase64, BlanksSkippedFirstPaddingEnds) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"", ""},
      {"TWFu", "Man"},
      {"TWE=", "Ma"},
      {"TWE", "Ma"},
      {"TQ", "M"},
      {"T", ""},
      {"TW\nFu\r\n", "Man"},
      {" T W\tF u ", "Man"},
      {"TWFu=garbage-_!", "Man"},
      {"TW=Fu", "M"},
      {"=TWFu", ""},
      {"+/+/", "\xFB\xFF\xBF"},
      {"TW-u", std::nullopt},
      {"TW_u", std::nullopt},
      {"TWFu\x01", std::nullopt},
      {"TWFu\xC3\xA9", std::nullopt},
      {"TWFu\v", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decoded(text), expected) << text;
}

TEST(LenientBase64, EveryByteValueRoundTrips) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = 0;
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    for (std::size_t k = 0; k < 3; ++k) {
      group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (std::size_t k = 0; k < n + 1; ++k) text.push_back(kAlphabet[(group >> (18 - 6 * k)) & 63]);
  }
  EXPECT_EQ(decoded(text), bytes);
}

}  // namespace

// One decoder, two forms: each text as both forms read it (nullopt: refused),
// through the vector and the in-place entry points alike.
TEST(Base64Forms, EachTextAsBothFormsReadIt) {
  using Bytes = std::optional<std::vector<uint8_t>>;
  const Bytes none;
  struct Case {
    std::string_view text;
    Bytes canonical;
    Bytes lenient;
  };
  const Case cases[] = {
      {"", Bytes{std::vector<uint8_t>{}}, Bytes{std::vector<uint8_t>{}}},
      {"TWFu", Bytes{{'M', 'a', 'n'}}, Bytes{{'M', 'a', 'n'}}},
      {"TWE=", Bytes{{'M', 'a'}}, Bytes{{'M', 'a'}}},
      {"TQ==", Bytes{{'M'}}, Bytes{{'M'}}},
      {"TWF", none, Bytes{{'M', 'a'}}},
      {"TR==", none, Bytes{{'M'}}},
      {"TWF=", none, Bytes{{'M', 'a'}}},
      {"T===", none, Bytes{std::vector<uint8_t>{}}},
      {"TW=u", none, Bytes{{'M'}}},
      {"TW Fu", none, Bytes{{'M', 'a', 'n'}}},
      {"TWFu\r\n", none, Bytes{{'M', 'a', 'n'}}},
      {"TWFu=*", none, Bytes{{'M', 'a', 'n'}}},
      {"TWFu*", none, none},
      {"TW-u", none, none},
      {"TWFuTWFu", Bytes{{'M', 'a', 'n', 'M', 'a', 'n'}}, Bytes{{'M', 'a', 'n', 'M', 'a', 'n'}}},
      {"TWFu\tTWFu", none, Bytes{{'M', 'a', 'n', 'M', 'a', 'n'}}},
      {"/+//", Bytes{{0xFF, 0xEF, 0xFF}}, Bytes{{0xFF, 0xEF, 0xFF}}},
      {std::string_view("TW\0u", 4), none, none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::decode_base64_canonical(c.text), c.canonical) << c.text;
    EXPECT_EQ(text::decode_base64_lenient(c.text), c.lenient) << c.text;
    for (auto [form, want] : {std::pair{text::Base64Form::Canonical, &c.canonical},
                              std::pair{text::Base64Form::Lenient, &c.lenient}}) {
      std::vector<uint8_t> room(text::base64_decoded_room(c.text.size()), 0xAA);
      const auto written = text::decode_base64_into(c.text, form, room.data());
      ASSERT_EQ(written.has_value(), want->has_value()) << c.text;
      if (written) {
        EXPECT_EQ(std::vector<uint8_t>(room.begin(), room.begin() + *written), **want) << c.text;
      }
    }
  }
}

// Decoding over the text itself gives the bytes that decoding elsewhere gives:
// long runs of whole groups, blanks that shift the groups, padding, each form.
TEST(Base64Forms, DecodedInPlaceAsElsewhere) {
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>(i * 37 + i / 256));
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string canonical;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t group = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                           uint8_t(bytes[i + 2]);
    for (int k = 0; k < 4; ++k) canonical.push_back(kAlphabet[(group >> (18 - 6 * k)) & 63]);
  }
  std::string blanks;  // a blank after every fifth symbol: groups never line up with the text
  for (std::size_t i = 0; i < canonical.size(); ++i) blanks += canonical[i] + std::string(i % 5 == 4 ? " " : "");
  const std::pair<std::string, text::Base64Form> cases[] = {
      {canonical, text::Base64Form::Canonical},
      {canonical, text::Base64Form::Lenient},
      {blanks, text::Base64Form::Lenient},
      {canonical.substr(0, 4001) + "==", text::Base64Form::Lenient},
      {"TWE=", text::Base64Form::Canonical},
      {"T", text::Base64Form::Lenient},
  };
  for (const auto& [text, form] : cases) {
    std::vector<uint8_t> elsewhere(text::base64_decoded_room(text.size()));
    const auto expected = text::decode_base64_into(text, form, elsewhere.data());
    ASSERT_TRUE(expected) << text.substr(0, 40);
    std::string in_place = text;
    const auto written = text::decode_base64_into(in_place, form, reinterpret_cast<uint8_t*>(in_place.data()));
    ASSERT_EQ(written, expected) << text.substr(0, 40);
    EXPECT_EQ(in_place.substr(0, *written), std::string(elsewhere.begin(), elsewhere.begin() + *expected))
        << text.substr(0, 40);
  }
}
