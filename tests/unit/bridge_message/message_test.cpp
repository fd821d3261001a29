/*
 * Tests the two stages of reading a one-piece envelope. KeyPrefix compares the raw start of the
 * text with the expected key before any JSON is parsed, and decode_message then reads key, origin,
 * command and payload in that fixed order. The result is a variant: a Message whose payload is
 * either JSON arguments or decoded bytes, or a MessageError with a kind, a text and the command.
 * The envelope and error_of helpers build the input and unwrap the failure.
 */
#include "bridge/message.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using bridge::Message;
using bridge::MessageError;
using Kind = bridge::MessageError::Kind;
using nlohmann::json;

const std::string kKey(64, 'a');

std::string envelope(std::string_view cmd, std::string_view payload_member) {
  return R"({"key":")" + kKey + R"(","origin":"https://app.example","cmd":)" + json(cmd).dump() + "," +
         std::string(payload_member) + "}";
}

// Lets a test read the error without checking the variant first. A successful decode comes back as
// Malformed with the text "(decoded)", so a test that expects Malformed must also look at the
// text.
MessageError error_of(const std::variant<Message, MessageError>& decoded) {
  const MessageError none{Kind::Malformed, "(decoded)", ""};
  const auto* e = std::get_if<MessageError>(&decoded);
  return e ? *e : none;
}

TEST(KeyPrefix, OnlyTheExactStartOfThisProcessesEnvelope) {
  const bridge::KeyPrefix prefix(kKey);
  const std::string good = envelope("tts_stop", R"("args":{})");
  std::string other_key = good;
  // The opening {"key":" takes 8 bytes, so the 64 key characters occupy offsets 8 to 71.
  other_key[8 + 63] = 'b';  // the key's last digit
  // The comparison is byte for byte: another member order or one space after the brace fails even
  // though the JSON means the same. A text that stops right after the key digits, without the
  // closing quote, fails too.
  const std::pair<std::string, bool> cases[] = {
      {good, true},
      {other_key, false},
      {R"({"origin":"https://app.example","key":")" + kKey + R"(","cmd":"tts_stop","args":{}})", false},
      {R"({ "key":")" + kKey + R"(","origin":"x","cmd":"tts_stop","args":{}})", false},
      {R"({"key":")" + kKey.substr(0, 63) + R"(","origin":"x","cmd":"tts_stop","args":{}})", false},
      {R"({"key":")" + kKey, false},
      {"", false},
      {std::string((1 << 20) + 1, '['), false},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(prefix.starts(text), want) << text.substr(0, 100);
}

TEST(KeyPrefix, AKeylessMessageOfAnySizeIsRefusedFromItsStart) {
  const bridge::KeyPrefix prefix(kKey);
  // Over the size limit, and not JSON past its first bytes: only the start is read.
  std::string huge(bridge::kMaxMessageBytes + 1, '[');
  EXPECT_FALSE(prefix.starts(huge));
  // Overwrites 8 bytes with 8, so the size stays over the limit and the mismatch now comes at the
  // first key character.
  huge.replace(0, 8, R"({"key":")");
  EXPECT_FALSE(prefix.starts(huge));
}

TEST(DecodeMessage, ReadsEveryMember) {
  auto decoded = bridge::decode_message(envelope("tirsa_update_chunk", R"("args":{"data":"QUJD","n":[1,-2,2.5,true,null]})"));
  ASSERT_TRUE(std::holds_alternative<Message>(decoded)) << error_of(decoded).text;
  const Message& m = std::get<Message>(decoded);
  EXPECT_EQ(m.key, kKey);
  EXPECT_EQ(m.origin, "https://app.example");
  EXPECT_EQ(m.command, "tirsa_update_chunk");
  EXPECT_EQ(std::get<json>(m.payload), json::parse(R"({"data":"QUJD","n":[1,-2,2.5,true,null]})"));
}

TEST(DecodeMessage, ArgumentsOfAnyKindAndBytes) {
  const std::pair<std::string, json> values[] = {
      {"[]", json::array()}, {"null", nullptr}, {R"("text")", "text"}, {"5", 5}, {"{}", json::object()},
  };
  for (const auto& [text, want] : values) {
    auto decoded = bridge::decode_message(envelope("tts_stop", "\"args\":" + text));
    ASSERT_TRUE(std::holds_alternative<Message>(decoded)) << text;
    EXPECT_EQ(std::get<json>(std::get<Message>(decoded).payload), want) << text;
  }
  // With "bytes" in place of "args" the payload variant holds a byte vector: four base64
  // characters give the three bytes 0, 1 and 2.
  auto bytes = bridge::decode_message(envelope("x", R"("bytes":"AAEC")"));
  ASSERT_TRUE(std::holds_alternative<Message>(bytes));
  EXPECT_EQ(std::get<std::vector<uint8_t>>(std::get<Message>(bytes).payload), (std::vector<uint8_t>{0, 1, 2}));
}

TEST(DecodeMessage, EmptyAndLongNamesAreDecodedForTheAccessCheck) {
  // The explicit length of 10 keeps the NUL and the x after it; without it the string would end at
  // tts_stop and the test would miss a name cut short at the NUL.
  for (const std::string& name : {std::string(), std::string(300, 'n'), std::string("tts_stop\0x", 10)}) {
    auto decoded = bridge::decode_message(envelope(name, R"("args":{})"));
    ASSERT_TRUE(std::holds_alternative<Message>(decoded)) << error_of(decoded).text;
    EXPECT_EQ(std::get<Message>(decoded).command, name);
  }
}

TEST(DecodeMessage, LimitsNameTheCommandAndTheLimit) {
  // The envelope's own object is the first level, so 63 arrays inside it reach the limit of 64 and
  // 64 arrays go one past it.
  std::string deep = std::string(63, '[') + std::string(63, ']');
  auto at_limit = bridge::decode_message(envelope("tts_speak", "\"args\":" + deep));
  EXPECT_TRUE(std::holds_alternative<Message>(at_limit)) << error_of(at_limit).text;

  deep = std::string(64, '[') + std::string(64, ']');
  const MessageError too_deep = error_of(bridge::decode_message(envelope("tts_speak", "\"args\":" + deep)));
  EXPECT_EQ(too_deep.kind, Kind::TooDeep);
  EXPECT_EQ(too_deep.text, "tts_speak: the arguments nest deeper than the limit of 64 levels");

  // The error must name the command although the message is too large to be accepted, and give the
  // full size, not the limit, as its length.
  std::string big = envelope("tirsa_update_chunk", R"("args":{"data":")" + std::string(bridge::kMaxMessageBytes, 'A') + R"("})");
  const MessageError too_large = error_of(bridge::decode_message(big));
  EXPECT_EQ(too_large.kind, Kind::TooLarge);
  EXPECT_EQ(too_large.text, "tirsa_update_chunk: the message is " + std::to_string(big.size()) +
                                " bytes, over the limit of 67108864");
}

TEST(DecodeMessage, AnythingElseIsMalformed) {
  const std::string start = R"({"key":")" + kKey + R"(",)";
  // The first case is valid JSON with cmd before origin, so member order is part of the format.
  // Exactly one of args and bytes must follow, and nothing after it. The last two fail on a byte
  // that is not UTF-8 and on a number too large for a double.
  const std::string cases[] = {
      start + R"("cmd":"x","origin":"o","args":{}})",
      start + R"("origin":"o","cmd":"x"})",
      start + R"("origin":"o","cmd":"x","args":{},"bytes":""})",
      start + R"("origin":"o","cmd":"x","args":{}} )",
      start + R"("origin":"o","cmd":"x","args":{},"extra":1})",
      start + R"("origin":"o","cmd":"x","args":{"a":})",
      start + R"("origin":"o","cmd":5,"args":{}})",
      start + R"("origin":"o","cmd":"x","args":{"a":"\x"}})",
      start + "\"origin\":\"o\",\"cmd\":\"x\",\"args\":{\"a\":\"\xff\"}}",
      start + R"("origin":"o","cmd":"x","args":{"a":1e999}})",
  };
  for (const auto& text : cases) {
    const MessageError e = error_of(bridge::decode_message(text));
    EXPECT_EQ(e.kind, Kind::Malformed) << text;
    // error_of also gives Malformed for a successful decode, so the kind alone would not show a
    // failure.
    EXPECT_NE(e.text, "(decoded)") << text;
  }
  // In AAF= the F stands for 000101, and its two lowest bits belong to no byte. They are not zero,
  // so the base64 is refused.
  const MessageError bad_bytes = error_of(bridge::decode_message(envelope("x", R"("bytes":"AAF=")")));
  EXPECT_EQ(bad_bytes.kind, Kind::BadBase64);
  EXPECT_EQ(bad_bytes.command, "x");
  // The JSON is well formed here; an origin of 2049 characters is refused as BadValue, not
  // Malformed.
  const MessageError long_origin = error_of(bridge::decode_message(
      R"({"key":")" + kKey + R"(","origin":")" + std::string(2049, 'o') + R"(","cmd":"x","args":{}})"));
  EXPECT_EQ(long_origin.kind, Kind::BadValue);
}

}  // namespace
