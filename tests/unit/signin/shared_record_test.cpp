#include "signin/shared_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "signin/clock.h"
#include "signin/record_reader.h"

namespace {

const std::string kToken(16, 'a');

TEST(ValidTokenChars, AcceptsOnlyTheTokenAlphabet) {
  EXPECT_TRUE(signin::valid_token_chars(""));
  EXPECT_TRUE(signin::valid_token_chars("AZaz09+-./=_~"));
  for (const std::string& bad :
       std::vector<std::string>{" ", "%", "a b", "\xc3\xa9", "\"", "\\", std::string(1, '\0'), "!"}) {
    EXPECT_FALSE(signin::valid_token_chars("abc" + bad)) << bad;
  }
}

TEST(NewSharedRecord, KeepsTheBoundsOfBothTexts) {
  struct Case {
    std::string user_id, refresh_token;
    bool accepted;
  };
  const Case cases[] = {
      {"u", kToken, true},
      {std::string(64, 'u'), kToken, true},
      {"Az09_-", kToken, true},
      {"", kToken, false},
      {std::string(65, 'u'), kToken, false},
      {"user.name", kToken, false},
      {"user name", kToken, false},
      {"us\xc3\xa9r", kToken, false},
      {"u", std::string(15, 'a'), false},
      {"u", std::string(4096, 'a'), true},
      {"u", std::string(4097, 'a'), false},
      {"u", "+-./=_~+-./=_~Ab9", true},
      {"u", kToken + " ", false},
      {"u", kToken + "%", false},
      {"u", kToken + "\xc3\xa9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user_id.substr(0, 20) + " / " + c.refresh_token.substr(0, 20));
    auto record = signin::new_shared_record(c.user_id, c.refresh_token);
    ASSERT_EQ(record.has_value(), c.accepted);
    if (!record) continue;
    EXPECT_EQ(record->v, 1);
    EXPECT_EQ(record->user_id, c.user_id);
    EXPECT_EQ(record->refresh_token, c.refresh_token);
  }
}

TEST(NewSharedRecord, StampsTheCurrentTime) {
  int64_t before = signin::now_ms();
  auto record = signin::new_shared_record("u", kToken);
  int64_t after = signin::now_ms();
  ASSERT_TRUE(record);
  EXPECT_LE(before, record->updated_at);
  EXPECT_LE(record->updated_at, after);
}

TEST(SharedRecordJson, IsCompactInFieldOrder) {
  signin::SharedRecord r{1, "user-7", "tok+-./=_~0123456", -42};
  EXPECT_EQ(signin::shared_record_to_json(r),
            R"({"v":1,"user_id":"user-7","refresh_token":"tok+-./=_~0123456","updated_at":-42})");
}

TEST(SharedRecordJson, EscapesWhatJsonRequires) {
  signin::SharedRecord r{1, "a\"b\\c\n", "t", 0};
  EXPECT_EQ(signin::shared_record_to_json(r),
            R"({"v":1,"user_id":"a\"b\\c\n","refresh_token":"t","updated_at":0})");
}

TEST(SharedRecordJson, IsEmptyForTextThatIsNotUtf8) {
  EXPECT_EQ(signin::shared_record_to_json({1, "\xff", "t", 0}), "");
}

TEST(SharedRecordJson, ReadsBackEqual) {
  auto made = signin::new_shared_record(std::string(64, 'Z'), std::string(4096, '~'));
  ASSERT_TRUE(made);
  EXPECT_EQ(signin::parse_shared_record(signin::shared_record_to_json(*made)), made);
  for (int64_t t : {INT64_MIN, int64_t{-1}, int64_t{0}, INT64_MAX}) {
    signin::SharedRecord r{1, "u", kToken, t};
    EXPECT_EQ(signin::parse_shared_record(signin::shared_record_to_json(r)), r);
  }
}

}  // namespace
