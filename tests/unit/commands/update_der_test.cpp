/*
 * Feeds hand-written bytes to the DER reader and compares the contents it returns, or nullopt for
 * a refusal. Elements are laid out as tag, length, contents, so 04 02 01 02 is tag 04 holding the
 * two bytes 01 02. The tables hold the reader to the one shortest encoding of each value.
 */
#include "commands/update/der_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

namespace der = commands::der;
using Bytes = std::vector<uint8_t>;

// Copies the contents into a vector that can be compared with the table; a refusal stays nullopt,
// apart from empty contents.
std::optional<Bytes> contents(const std::optional<der::Bytes>& read) {
  if (!read) return std::nullopt;
  return Bytes(read->begin(), read->end());
}

TEST(DerReader, OnlyMinimalDefiniteLengths) {
  // 128 is the smallest length that needs the long form, as a single length byte reaches only 127:
  // 81 announces one length byte, and 80 is that length.
  const Bytes long_value(0x80, 0xAB);
  Bytes long_form = {0x04, 0x81, 0x80};
  long_form.insert(long_form.end(), long_value.begin(), long_value.end());
  const struct {
    Bytes input;
    std::optional<Bytes> read;
  } cases[] = {
      {{0x04, 0x02, 0x01, 0x02}, Bytes{0x01, 0x02}},
      {{0x04, 0x00}, Bytes{}},
      {long_form, long_value},
      {{0x04, 0x81, 0x02, 0x01, 0x02}, std::nullopt},        // long form for a short length
      {{0x04, 0x82, 0x00, 0x80}, std::nullopt},              // leading zero length byte
      {{0x04, 0x80, 0x01, 0x00, 0x00}, std::nullopt},        // indefinite length
      {{0x04, 0x85, 0x01, 0x00, 0x00, 0x00, 0x00}, std::nullopt},  // more length bytes than taken
      {{0x04, 0x03, 0x01, 0x02}, std::nullopt},              // runs past the end
      {{0x05, 0x00}, std::nullopt},                          // another tag
      {{0x04}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    der::Reader reader(c.input);
    EXPECT_EQ(contents(reader.read(0x04)), c.read) << ::testing::PrintToString(c.input);
  }
  // One element and nothing after it.
  EXPECT_EQ(contents(der::read_whole(Bytes{0x30, 0x00}, der::kSequence)), Bytes{});
  EXPECT_EQ(contents(der::read_whole(Bytes{0x30, 0x00, 0x00}, der::kSequence)), std::nullopt);
}

// The top bit of the first byte is the sign. So 128 is written 00 80, and the zero stays in the
// returned contents, while 00 7F is refused because 7F alone is already positive.
TEST(DerReader, UnsignedIntegersArePositiveAndMinimal) {
  const struct {
    Bytes input;
    std::optional<Bytes> read;
  } cases[] = {
      {{0x02, 0x01, 0x00}, Bytes{0x00}},
      {{0x02, 0x01, 0x7F}, Bytes{0x7F}},
      {{0x02, 0x02, 0x00, 0x80}, Bytes{0x00, 0x80}},
      {{0x02, 0x02, 0x00, 0x7F}, std::nullopt},  // needless leading zero
      {{0x02, 0x01, 0x80}, std::nullopt},        // negative
      {{0x02, 0x00}, std::nullopt},              // empty
      {{0x04, 0x01, 0x01}, std::nullopt},        // not an INTEGER
  };
  for (const auto& c : cases) {
    der::Reader reader(c.input);
    EXPECT_EQ(contents(der::read_unsigned(reader)), c.read) << ::testing::PrintToString(c.input);
  }
}

}  // namespace
