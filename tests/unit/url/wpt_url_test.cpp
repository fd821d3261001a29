// Conformance against the web-platform-tests URL data in tests/data/wpt-url.
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "url/url.h"

namespace {

using nlohmann::json;

json load(const std::string& name) {
  std::ifstream in(std::string(TIRSA_WPT_URL_DIR) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + name);
  return json::parse(in);
}

// Index (top-level array position, comments included) -> why ICU 72, which
// implements Unicode 15.0, gives another answer than data made for a newer
// Unicode version. These cases are expected to fail, so that a change shows.
const std::map<size_t, std::string> kToasciiUnicodeMisses = {
    {65, "U+180E is ignored since Unicode 16.0; ICU 72 refuses it"},
    {73, "U+206B is ignored since Unicode 16.0; ICU 72 refuses it"},
    {80, "U+04C0 maps to U+04CF since Unicode 16.0; ICU 72 keeps it"},
    {81, "U+2F868 maps to U+36FC since Unicode 15.1; ICU 72 refuses it"},
    {82, "U+2183 maps to U+2184 since Unicode 16.0; ICU 72 refuses it"},
    {86, "U+1E9E maps to U+00DF since Unicode 15.1; ICU 72 gives \"ss\""},
    {87, "U+1E9E maps to U+00DF since Unicode 15.1; ICU 72 gives \"ss\""},
};

// Compares one urltestdata case; returns the differences, empty when it passes.
std::string check_case(const json& c) {
  std::optional<url::Url> base;
  if (c.contains("base") && c["base"].is_string()) {
    base = url::parse(c["base"].get<std::string>());
    if (!base) return "base does not parse";
  }
  const auto result = url::parse(c["input"].get<std::string>(), base ? &*base : nullptr);
  if (c.value("failure", false)) return result ? "expected failure, got " + result->href() : "";
  if (!result) return "expected " + c["href"].get<std::string>() + ", got failure";
  const std::pair<const char*, std::string> fields[] = {
      {"href", result->href()},
      {"protocol", result->protocol()},
      {"username", std::string(result->username())},
      {"password", std::string(result->password())},
      {"host", result->host()},
      {"hostname", std::string(result->hostname())},
      {"port", result->port()},
      {"pathname", std::string(result->pathname())},
      {"search", result->search()},
      {"hash", result->hash()},
      {"origin", result->origin()},
  };
  std::ostringstream diff;
  for (const auto& [name, actual] : fields) {
    if (c.contains(name) && c[name].get<std::string>() != actual) {
      diff << name << ": expected \"" << c[name].get<std::string>() << "\", got \"" << actual << "\"; ";
    }
  }
  return diff.str();
}

TEST(WptUrl, UrlTestData) {
  const json data = load("urltestdata.json");
  const json subset = load("urltestdata-idna-subset.json");
  std::set<size_t> idna;
  for (const auto& t : subset["tests"]) {
    const size_t index = t["index"].get<size_t>();
    ASSERT_LT(index, data.size());
    ASSERT_EQ(data[index]["input"], t["input"]) << "IDNA subset out of step with urltestdata at " << index;
    idna.insert(index);
  }
  size_t passed = 0, failed = 0, idna_passed = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i].is_string()) continue;
    const std::string diff = check_case(data[i]);
    diff.empty() ? ++passed : ++failed;
    if (diff.empty() && idna.count(i)) ++idna_passed;
    // Every case passes with ICU 72, the IDNA ones included.
    EXPECT_TRUE(diff.empty()) << "case " << i << (idna.count(i) ? " (IDNA)" : "") << " <"
                              << data[i]["input"].get<std::string>() << ">: " << diff;
  }
  std::cout << "urltestdata IDNA cases: " << idna_passed << " passed, " << idna.size() - idna_passed << " failed\n";
  std::cout << "urltestdata: " << passed << " passed, " << failed << " failed\n";
}

TEST(WptUrl, ToAscii) {
  const json data = load("toascii.json");
  size_t passed = 0, failed = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i].is_string()) continue;
    const std::string input = data[i]["input"].get<std::string>();
    const auto result = url::parse("https://" + input + "/x");
    std::string diff;
    if (data[i]["output"].is_null()) {
      if (result) diff = "expected failure, got " + std::string(result->hostname());
    } else {
      const std::string expected = data[i]["output"].get<std::string>();
      if (!result) {
        diff = "expected " + expected + ", got failure";
      } else if (result->hostname() != expected || result->pathname() != "/x") {
        diff = "expected " + expected + ", got " + std::string(result->hostname());
      }
    }
    diff.empty() ? ++passed : ++failed;
    const auto miss = kToasciiUnicodeMisses.find(i);
    if (miss != kToasciiUnicodeMisses.end()) {
      EXPECT_FALSE(diff.empty()) << "case " << i << " passes now; drop it from the known misses (" << miss->second
                                 << ")";
    } else {
      EXPECT_TRUE(diff.empty()) << "case " << i << " <" << input << ">: " << diff;
    }
  }
  std::cout << "toascii: " << passed << " passed, " << failed << " failed\n";
}

}  // namespace
