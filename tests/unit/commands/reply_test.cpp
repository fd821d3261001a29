/*
 * Checks the exact text that reply_json gives for an Outcome: compact, with quotes and line breaks
 * escaped and UTF-8 bytes left as they are.
 */
#include "commands/reply.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplyForms, CompactJson) {
  using commands::Outcome;
  EXPECT_EQ(commands::reply_json(Outcome(commands::Nothing{})), "null");
  EXPECT_EQ(commands::reply_json(Outcome(true)), "true");
  EXPECT_EQ(commands::reply_json(Outcome(false)), "false");
  EXPECT_EQ(commands::reply_json(Outcome(std::string("a \"b\"\n\xd9\xbe"))),
            "\"a \\\"b\\\"\\n\xd9\xbe\"");
  // The largest uint64_t, which neither a double nor a signed 64-bit integer could carry exactly.
  EXPECT_EQ(commands::reply_json(Outcome(uint64_t{18446744073709551615ull})),
            "18446744073709551615");
  EXPECT_EQ(commands::reply_json(Outcome(nlohmann::json{{"a", 1}, {"b", nullptr}})),
            R"({"a":1,"b":null})");
}

}  // namespace
