// Parse throughput of url::parse against libcurl's URL API on the same inputs:
// the conformance inputs that have no base, plus generated https addresses.
// Rounds alternate between the two; the best round of each is compared.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "url/url.h"

namespace {

// Also the exact number of strings that generated_inputs reserves room for and returns.
constexpr size_t kGenerated = 100000;
// Each parser gets seven timings; ours goes first in rounds 0, 2, 4 and 6, libcurl in 1, 3 and 5.
constexpr int kRounds = 7;

std::vector<std::string> conformance_inputs() {
  // A file that cannot be opened shows up on the next line, where parsing the failed stream
  // throws.
  std::ifstream in(TIRSA_URLTESTDATA, std::ios::binary);
  const auto data = nlohmann::json::parse(in);
  std::vector<std::string> out;
  for (const auto& c : data) {
    // The is_object test must come first, since indexing a string entry by key throws. An object
    // must hold both keys, because operator[] on a const value cannot add a missing one.
    if (c.is_object() && c["base"].is_null()) out.push_back(c["input"].get<std::string>());
  }
  return out;
}

// Addresses as a panel and its users produce them: varied hosts and ports,
// paths with the odd dot segment or space, queries, fragments, some user info,
// some upper case and some international names.
std::vector<std::string> generated_inputs() {
  static const char* const kWords[] = {"app",    "alerts", "api",   "news",   "static", "media",  "user",
                                       "assets", "v1",     "v2",    "search", "items",  "report", "config",
                                       "sso",    "ticket", "login", "feed",   "index",  "data"};
  static const char* const kSubdomains[] = {"", "www.", "app.", "api.", "cdn.", "m.", "mail.", "eu.static."};
  static const char* const kTlds[] = {".com", ".org", ".net", ".ir", ".io", ".de", ".co.uk", ".example"};
  static const char* const kIdn[] = {"bücher", "münchen", "пример", "例え", "تیرسا", "δοκιμή"};
  static const char* const kExtensions[] = {"", "", ".html", ".js", ".png", ".json"};
  // The fixed seed and plain remainders give the same addresses on every platform: the standard
  // fixes the output of mt19937 but leaves that of its distributions to the library. Adding or
  // moving a draw changes the rest of the list.
  std::mt19937 rng(20240611);
  auto pick = [&rng](const auto& list) { return list[rng() % std::size(list)]; };
  // True for remainders below percent: chance(3) accepts 0, 1 and 2, about 3 draws in 100.
  auto chance = [&rng](unsigned percent) { return rng() % 100 < percent; };

  std::vector<std::string> out;
  out.reserve(kGenerated);
  for (size_t i = 0; i < kGenerated; ++i) {
    std::string s = chance(3) ? "HTTPS://" : "https://";
    if (chance(2)) {
      s += pick(kWords);
      if (chance(50)) s += ":s3cret";
      s += "@";
    }
    s += pick(kSubdomains);
    if (chance(2)) {
      s += pick(kIdn);
    } else {
      s += pick(kWords);
      if (chance(40)) {
        s += "-";
        s += pick(kWords);
      }
      if (chance(20)) s += std::to_string(rng() % 100);
    }
    s += pick(kTlds);
    // Runs before the path is added, so only scheme, user info, host and top-level domain turn
    // upper case. Bytes outside a to z stay as they are, which keeps the UTF-8 of international
    // names intact.
    if (chance(5)) std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
    if (chance(8)) {
      s += ":";
      // Gives ports from 1024 to 61023 (1024 + 59999), below the limit of 65535.
      s += std::to_string(1024 + rng() % 60000);
    }
    if (chance(3)) s += ":443";
    const unsigned segments = rng() % 6;
    for (unsigned k = 0; k < segments; ++k) {
      s += "/";
      if (chance(3)) {
        s += chance(50) ? ".." : ".";
      } else {
        s += pick(kWords);
        if (chance(5)) s += chance(50) ? "%20copy" : " copy";
      }
    }
    // With no segment the extension would run on into the host or port; otherwise it ends the last
    // segment.
    if (segments > 0) s += pick(kExtensions);
    if (chance(50)) {
      s += "?";
      s += pick(kWords);
      s += "=";
      s += std::to_string(rng() % 100000);
      if (chance(50)) {
        s += "&";
        s += pick(kWords);
        s += "=";
        s += pick(kWords);
      }
      if (chance(10)) s += "&q=a%2Bb%20c";
    }
    if (chance(15)) {
      s += "#";
      s += pick(kWords);
    }
    out.push_back(std::move(s));
  }
  return out;
}

// Returns the seconds one pass over the inputs takes. Summing the results into sink keeps the
// compiler from dropping the parsing.
template <typename Parse>
double time_round(const std::vector<std::string>& inputs, Parse parse, size_t& sink) {
  const auto start = std::chrono::steady_clock::now();
  for (const auto& s : inputs) sink += parse(s);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The timed work includes asking for the serialized address; a rejected input counts as 1.
size_t parse_ours(const std::string& s) {
  const auto u = url::parse(s);
  return u ? u->href().size() : 1;
}

// A handle is made and freed per input, so that cost is part of the time. The added 1 makes a
// success, whose code is 0, count in sink too.
size_t parse_curl(const std::string& s) {
  CURLU* h = curl_url();
  const CURLUcode rc = curl_url_set(h, CURLUPART_URL, s.c_str(), 0);
  curl_url_cleanup(h);
  return static_cast<size_t>(rc) + 1;
}

}  // namespace

int main() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  std::vector<std::string> inputs = conformance_inputs();
  const auto generated = generated_inputs();
  inputs.insert(inputs.end(), generated.begin(), generated.end());

  size_t sink = 0;
  // Start values in seconds, far above a real round, so the first std::min replaces them.
  double ours = 1e9, curl = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    if (round % 2 == 0) {
      ours = std::min(ours, time_round(inputs, parse_ours, sink));
      curl = std::min(curl, time_round(inputs, parse_curl, sink));
    } else {
      curl = std::min(curl, time_round(inputs, parse_curl, sink));
      ours = std::min(ours, time_round(inputs, parse_ours, sink));
    }
  }
  // Above 1 means ours is faster: best rounds of 0.20 s for libcurl and 0.10 s for ours print
  // 2.00x.
  std::printf("bench url_parse: %.2fx curl_url_set\n", curl / ours);
  curl_global_cleanup();
  return sink == 0;  // keeps the work observable
}
