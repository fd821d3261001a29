#include "acl/url_pattern.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>

#include "acl/url_pattern_error.h"
#include "acl/url_pattern_tokenizer.h"
#include "url/url.h"

namespace {

using acl::EmptyTail;
using acl::UrlComponent;
using acl::UrlPattern;
using acl::UrlPatternError;

bool matches(const UrlPattern& pattern, const std::string& address) {
  const std::optional<url::Url> parsed = url::parse(address);
  EXPECT_TRUE(parsed) << address;
  return parsed && pattern.matches(*parsed);
}

struct MatchCase {
  const char* pattern;
  EmptyTail tail;
  const char* address;
  bool expected;
};

class UrlPatternMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(UrlPatternMatch, MatchesParsedAddress) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(matches(UrlPattern::compile(c.pattern, c.tail), c.address), c.expected)
      << c.pattern << " against " << c.address;
}

constexpr EmptyTail kAny = EmptyTail::kMatchAny;
constexpr EmptyTail kStd = EmptyTail::kAsWritten;

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlPatternMatch,
    testing::Values(
        // A host and no port: the default port only, written out or not.
        MatchCase{"https://panel.example", kAny, "https://panel.example/app?x=1#top", true},
        MatchCase{"https://panel.example", kAny, "https://panel.example:443/", true},
        MatchCase{"https://panel.example", kAny, "https://panel.example:8443/", false},
        MatchCase{"https://panel.example", kAny, "http://panel.example/", false},
        MatchCase{"https://panel.example", kAny, "https://user:secret@panel.example/", true},
        // Hosts compare in the parser's lower-case form, on both sides.
        MatchCase{"https://PANEL.Example", kAny, "https://panel.EXAMPLE/", true},
        MatchCase{"https://panel.example", kAny, "https://panel.example.evil/", false},
        MatchCase{"https://panel.example", kAny, "https://xpanel.example/", false},
        // "*." in front: one or more labels, never the bare domain.
        MatchCase{"https://*.maker.example", kAny, "https://a.maker.example/", true},
        MatchCase{"https://*.maker.example", kAny, "https://a.b.maker.example/p", true},
        MatchCase{"https://*.maker.example", kAny, "https://maker.example/", false},
        MatchCase{"https://*.maker.example", kAny, "https://evilmaker.example/", false},
        MatchCase{"https://*.maker.example", kAny, "https://a.maker.example:8443/", false},
        MatchCase{"https://*.maker.example", kAny, "https://a.maker.example.evil/", false},
        // The Standard keeps an explicit "/" path; the grant reading widens it.
        MatchCase{"https://panel.example/", kStd, "https://panel.example/", true},
        MatchCase{"https://panel.example/", kStd, "https://panel.example/app", false},
        MatchCase{"https://panel.example/", kAny, "https://panel.example/app", true},
        // An empty query or fragment: only "" as written, anything when widened.
        MatchCase{"https://panel.example/a?#", kStd, "https://panel.example/a?q#f", false},
        MatchCase{"https://panel.example/a?#", kAny, "https://panel.example/a?q#f", true},
        MatchCase{"https://panel.example/a?#", kAny, "https://panel.example/b", false},
        // Wildcards inside fixed text, and escapes.
        MatchCase{"https://panel.example/app/*", kStd, "https://panel.example/app/alerts", true},
        MatchCase{"https://panel.example/app/*", kStd, "https://panel.example/apps", false},
        MatchCase{"https://panel.example/a*b*c", kStd, "https://panel.example/aXbYbZc", true},
        MatchCase{"https://panel.example/a*b*c", kStd, "https://panel.example/aXcYb", false},
        MatchCase{"https://panel.example/\\*", kStd, "https://panel.example/*", true},
        MatchCase{"https://panel.example/\\*", kStd, "https://panel.example/x", false},
        MatchCase{"https://*:*", kStd, "https://any.host:8443/x", true},
        // Path text is percent-encoded as the parser encodes it.
        MatchCase{"https://panel.example/a b", kStd, "https://panel.example/a%20b", true}));

TEST(UrlPattern, NormalisesComponentText) {
  const UrlPattern pattern = UrlPattern::compile("HTTPS://*.Maker.Example", EmptyTail::kMatchAny);
  EXPECT_EQ(pattern.component_pattern(UrlComponent::kProtocol), "https");
  EXPECT_EQ(pattern.component_pattern(UrlComponent::kUsername), "*");
  EXPECT_EQ(pattern.component_pattern(UrlComponent::kPassword), "*");
  EXPECT_EQ(pattern.component_pattern(UrlComponent::kHostname), "*.maker.example");
  EXPECT_EQ(pattern.component_pattern(UrlComponent::kPort), "");
  EXPECT_EQ(pattern.component_pattern(UrlComponent::kPathname), "*");
  EXPECT_EQ(pattern.component_pattern(UrlComponent::kSearch), "*");
  EXPECT_EQ(pattern.component_pattern(UrlComponent::kHash), "*");
}

TEST(UrlPattern, DefaultPortWrittenOutIsTheEmptyPort) {
  EXPECT_EQ(UrlPattern::compile("https://panel.example:443").component_pattern(UrlComponent::kPort), "");
  EXPECT_EQ(UrlPattern::compile("https://panel.example:8443").component_pattern(UrlComponent::kPort), "8443");
}

struct ErrorCase {
  const char* pattern;
  UrlPatternError::Kind kind;
};

class UrlPatternRefusal : public testing::TestWithParam<ErrorCase> {};

TEST_P(UrlPatternRefusal, ThrowsWithKind) {
  const ErrorCase& c = GetParam();
  try {
    UrlPattern::compile(c.pattern);
    ADD_FAILURE() << c.pattern << " compiled";
  } catch (const UrlPatternError& error) {
    EXPECT_EQ(error.kind(), c.kind) << c.pattern << ": " << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlPatternRefusal,
    testing::Values(ErrorCase{"https://:sub.panel.example", UrlPatternError::Kind::kUnsupported},
                    ErrorCase{"https://panel.example/(\\d+)", UrlPatternError::Kind::kUnsupported},
                    ErrorCase{"https://{www.}?panel.example", UrlPatternError::Kind::kUnsupported},
                    ErrorCase{"https://panel.example/*?", UrlPatternError::Kind::kUnsupported},
                    ErrorCase{"https://panel.example/a?b+", UrlPatternError::Kind::kSyntax},
                    ErrorCase{"https://panel.example\\", UrlPatternError::Kind::kSyntax},
                    ErrorCase{"https://pan\xff.example", UrlPatternError::Kind::kSyntax},
                    ErrorCase{"/app/alerts", UrlPatternError::Kind::kRelative},
                    ErrorCase{"panel.example", UrlPatternError::Kind::kRelative},
                    ErrorCase{"https://pan el.example", UrlPatternError::Kind::kComponent},
                    ErrorCase{"https://panel.example:99999", UrlPatternError::Kind::kComponent},
                    ErrorCase{"https://[\\:\\:g]", UrlPatternError::Kind::kComponent},
                    // A dot segment that takes a path piece after a wildcard away.
                    ErrorCase{"https://a.example/*x/..", UrlPatternError::Kind::kComponent},
                    ErrorCase{"https://a.example/*x/../..", UrlPatternError::Kind::kComponent}));

}  // namespace

// A group name's ASCII characters are those ICU calls identifier characters.
TEST(UrlPatternName, AsciiCodePointsAgreeWithIcu) {
  for (char32_t c = 0; c < 0x80; ++c) {
    const bool dollar_or_underscore = c == U'$' || c == U'_';
    EXPECT_EQ(acl::pattern::is_valid_name_code_point(c, true),
              dollar_or_underscore || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ID_START))
        << "code point " << static_cast<int>(c);
    EXPECT_EQ(acl::pattern::is_valid_name_code_point(c, false),
              dollar_or_underscore || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ID_CONTINUE))
        << "code point " << static_cast<int>(c);
  }
}
