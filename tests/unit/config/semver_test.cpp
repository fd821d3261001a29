/*
 * Feeds parse_semver with well-formed and malformed versions. Accepted texts are compared as a
 * whole SemVer, so a part that lands in the wrong field is noticed.
 */
#include "config/semver.h"

#include <gtest/gtest.h>

namespace {

TEST(SemVer, ParsesTheThreePartsAndTheOptionalTails) {
  struct Case { const char* text; config::SemVer want; };
  // The first hyphen opens the pre-release part and later ones belong to it, as in "0.alpha-x".
  // The last row is 2^64 - 1, the largest number that fits.
  const Case cases[] = {
      {"1.1.0", {1, 1, 0, "", ""}},
      {"0.0.0", {0, 0, 0, "", ""}},
      {"10.20.30", {10, 20, 30, "", ""}},
      {"1.2.3-rc.1", {1, 2, 3, "rc.1", ""}},
      {"1.2.3-0.alpha-x", {1, 2, 3, "0.alpha-x", ""}},
      {"1.2.3+build.5", {1, 2, 3, "", "build.5"}},
      {"1.2.3-beta+exp.sha.5114f85", {1, 2, 3, "beta", "exp.sha.5114f85"}},
      {"1.2.3+001", {1, 2, 3, "", "001"}},  // leading zeros are fine in build metadata
      {"18446744073709551615.0.0", {18446744073709551615ull, 0, 0, "", ""}},
  };
  for (const auto& c : cases) {
    const auto got = config::parse_semver(c.text);
    // Stops the test before an empty result would be dereferenced.
    ASSERT_TRUE(got) << c.text;
    EXPECT_EQ(*got, c.want) << c.text;
  }
}

TEST(SemVer, RefusesMalformedVersions) {
  // Among the refusals are leading zeros, also in a numeric pre-release part such as "01", empty
  // identifiers, surrounding spaces, and 2^64, which must fail and not wrap to 0.
  for (const char* text : {"", "1", "1.1", "1.1.0.15", "01.1.0", "1.01.0", "1.1.00", "v1.1.0",
                           "1.1.0-", "1.1.0+", "1.1.0-rc..1", "1.1.0-01", "1.1.0-r c",
                           "1.1.0+b_1", "1.-1.0", " 1.1.0", "1.1.0 ", "1..0",
                           "18446744073709551616.0.0", "1.1.x"}) {
    EXPECT_FALSE(config::parse_semver(text)) << '"' << text << '"';
  }
}

}  // namespace
