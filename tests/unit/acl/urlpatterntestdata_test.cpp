// Runs the WPT URL Pattern data through UrlPattern.
//
// In scope are the entries that the permission layer's subset can express:
//   - the pattern is exactly one constructor string (no base address, no options);
//   - there is at most one input, and it is a string (no base address);
//   - the pattern text uses only fixed text, "\" escapes and "*" wildcards: with
//     every escaped character removed it holds no "(", ")", "{", "}" or "+", no
//     ":" followed by a name start (ASCII letter, "_", "$" or any non-ASCII), and
//     no "*" followed by "?", "*" or "+" (a modifier).
// For each, the test checks that compiling fails exactly when the data expects
// an error, that every component's normalised pattern text is the expected one,
// and that the input matches exactly when the data expects a match.
// Single-string patterns left out only for their syntax must still be refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "acl/url_pattern.h"
#include "acl/url_pattern_error.h"
#include "url/url.h"

namespace {

using acl::UrlComponent;
using nlohmann::json;

// The JSON text with each lone UTF-16 surrogate escape made "\uFFFD", as a
// page's string reaches native code (a USVString).
std::string replace_lone_surrogates(const std::string& text) {
  const auto code_at = [&text](size_t i) -> long {
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
    return std::stol(text.substr(i + 2, 4), nullptr, 16);
  };
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '\\') {
      out += text[i++];
      continue;
    }
    const long code = code_at(i);
    if (code < 0xD800 || code > 0xDFFF) {  // another escape, or no "\u" at all
      out.append(text, i, 2);
      i += 2;
      continue;
    }
    const long next = code_at(i + 6);
    if (code <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
      out.append(text, i, 12);
      i += 12;
    } else {
      out += "\\uFFFD";
      i += 6;
    }
  }
  return out;
}

json load_data() {
  std::ifstream file(URLPATTERN_TEST_DATA);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return json::parse(replace_lone_surrogates(text));
}

enum class Scope { kIn, kSyntaxOutside, kOut };

Scope classify(const json& entry) {
  const json& pattern = entry["pattern"];
  if (pattern.size() != 1 || !pattern[0].is_string()) return Scope::kOut;
  const json inputs = entry.value("inputs", json::array());
  if (inputs.size() > 1 || (inputs.size() == 1 && !inputs[0].is_string())) return Scope::kOut;
  const std::string text = pattern[0];
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (c == '\\') {
      ++i;  // an escaped character is fixed text
      continue;
    }
    const bool name_start = std::isalpha(next) || next == '_' || next == '$' || next >= 0x80;
    if (std::string_view("(){}+").find(c) != std::string_view::npos || (c == ':' && name_start) ||
        (c == '*' && (next == '?' || next == '*' || next == '+'))) {
      return Scope::kSyntaxOutside;
    }
  }
  return Scope::kIn;
}

bool in_scope(const json& entry) { return classify(entry) == Scope::kIn; }

constexpr std::pair<const char*, UrlComponent> kComponents[] = {
    {"protocol", UrlComponent::kProtocol}, {"username", UrlComponent::kUsername},
    {"password", UrlComponent::kPassword}, {"hostname", UrlComponent::kHostname},
    {"port", UrlComponent::kPort},         {"pathname", UrlComponent::kPathname},
    {"search", UrlComponent::kSearch},     {"hash", UrlComponent::kHash},
};

// Empty when the entry passes, else what went wrong.
std::string run_entry(const json& entry) {
  const std::string text = entry["pattern"][0];
  const bool expect_error = entry["expected_obj"] == "error";
  std::optional<acl::UrlPattern> pattern;
  try {
    pattern = acl::UrlPattern::compile(text);
  } catch (const acl::UrlPatternError& error) {
    return expect_error ? "" : std::string("compile failed: ") + error.what();
  }
  if (expect_error) return "compiled, but an error was expected";

  const json empty = entry.value("exactly_empty_components", json::array());
  for (const auto& [name, component] : kComponents) {
    std::string expected = "*";
    if (entry["expected_obj"].contains(name)) {
      expected = entry["expected_obj"][name];
    } else if (std::find(empty.begin(), empty.end(), name) != empty.end()) {
      expected = "";
    }
    if (pattern->component_pattern(component) != expected) {
      return std::string(name) + " is \"" + pattern->component_pattern(component) + "\", expected \"" + expected + "\"";
    }
  }

  if (entry.contains("inputs") && !entry["inputs"].empty()) {
    const std::optional<url::Url> input = url::parse(entry["inputs"][0].get<std::string>());
    const bool matched = input && pattern->matches(*input);
    const bool expect_match = !entry["expected_match"].is_null();
    if (matched != expect_match) return matched ? "matched, but no match was expected" : "no match, but one was expected";
  }
  return "";
}

TEST(UrlPatternTestData, InScopeEntriesPass) {
  const json data = load_data();
  ASSERT_TRUE(data.is_array() && !data.empty()) << URLPATTERN_TEST_DATA;
  int passed = 0;
  int failed = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    if (!in_scope(data[i])) continue;
    const std::string problem = run_entry(data[i]);
    if (problem.empty()) {
      ++passed;
    } else {
      ++failed;
      ADD_FAILURE() << "entry " << i << " " << data[i]["pattern"].dump() << ": " << problem;
    }
  }
  std::printf("urlpatterntestdata: %d passed, %d failed\n", passed, failed);
  EXPECT_EQ(failed, 0);
}

// A pattern using syntax outside the subset never compiles to something else.
TEST(UrlPatternTestData, PatternsWithOtherSyntaxAreRefused) {
  const json data = load_data();
  for (size_t i = 0; i < data.size(); ++i) {
    if (classify(data[i]) != Scope::kSyntaxOutside) continue;
    const std::string text = data[i]["pattern"][0];
    EXPECT_THROW(acl::UrlPattern::compile(text), acl::UrlPatternError) << "entry " << i << " " << text;
  }
}

}  // namespace
