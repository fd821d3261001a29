/*
 * Runs the label matcher over pairs of pattern and label, each with the expected answer, to pin
 * that a pattern must cover the whole label and that case counts.
 */
#include "acl/label_glob.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct GlobCase {
  const char* pattern;
  // A std::string and not a C string, so that a label can hold a NUL byte.
  std::string label;
  bool expected;
};

class LabelGlob : public testing::TestWithParam<GlobCase> {};

TEST_P(LabelGlob, MatchesWholeLabel) {
  const GlobCase& c = GetParam();
  EXPECT_EQ(acl::label_matches(c.pattern, c.label), c.expected) << c.pattern << " vs " << c.label;
}

// A star also matches nothing at all, and both wildcards match a slash, so labels are not split up
// like paths. The length 6 is passed explicitly because the constructor would otherwise stop at
// the NUL and yield plain "main".
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelGlob,
    testing::Values(GlobCase{"main", "main", true}, GlobCase{"main", "Main", false},
                    GlobCase{"main", "MAIN", false}, GlobCase{"main", "main2", false},
                    GlobCase{"main", "xmain", false}, GlobCase{"main", "", false},
                    GlobCase{"tirsa-vorla-*", "tirsa-vorla-", true}, GlobCase{"tirsa-vorla-*", "tirsa-vorla-7", true},
                    GlobCase{"tirsa-vorla-*", "tirsa-vorla", false}, GlobCase{"tirsa-vorla-*", "Tirsa-vorla-1", false},
                    GlobCase{"private-*", "private-", true}, GlobCase{"private-*", "private-a/b", true},
                    GlobCase{"private-*", "xprivate-a", false}, GlobCase{"*", "", true},
                    GlobCase{"a?c", "abc", true}, GlobCase{"a?c", "ac", false}, GlobCase{"a?c", "a/c", true},
                    GlobCase{"w[0-9]", "w7", true}, GlobCase{"w[0-9]", "wx", false},
                    GlobCase{"w[!0-9]", "wx", true}, GlobCase{"w[!0-9]", "w7", false},
                    // A NUL would end the C string early: "main\0x" is not "main".
                    GlobCase{"main", std::string("main\0x", 6), false},
                    GlobCase{"tirsa-game", "tirsa-game", true}));

}  // namespace
