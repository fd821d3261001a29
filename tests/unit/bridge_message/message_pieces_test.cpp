/*
 * Tests how an envelope sent in numbered pieces is recognised, joined and decoded.
 * read_piece_header finds a piece's index and count right after the key, MessageAssembly::add
 * takes the pieces strictly in order and answers More, Whole or Refused, and
 * decode_assembled_message reads the joined text once and empties the assembly. The last two tests
 * cover memory: text already read can be released from the front, and JsonReader reports how far
 * it has read while it copies a long string.
 */
#include "bridge/message_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/json_reader.h"

namespace {

using bridge::MessageAssembly;
using bridge::PieceHeader;
using Step = bridge::MessageAssembly::Step;
using nlohmann::json;

// The start of an envelope up to the comma after the key: 8 + 64 + 2 = 74 bytes. A piece header is
// looked for at exactly this offset.
const std::string kKeyPrefix = R"({"key":")" + std::string(64, 'a') + R"(",)";

std::string envelope(std::string_view cmd, std::string_view args) {
  return kKeyPrefix + R"("origin":"https://app.example","cmd":)" + json(cmd).dump() + R"(,"args":)" +
         std::string(args) + "}";
}

// The envelope cut at the given offsets, each piece added in turn; the last step.
Step add_pieces(MessageAssembly& assembly, const std::string& text, const std::vector<std::size_t>& cuts) {
  // Cuts must be ascending and inside the text. With {10, 11, 12} the bounds are 0, 10, 11, 12 and
  // the size, which makes four pieces, two of them one byte long.
  std::vector<std::size_t> bounds{0};
  bounds.insert(bounds.end(), cuts.begin(), cuts.end());
  bounds.push_back(text.size());
  Step step = Step::Refused;
  const std::size_t count = bounds.size() - 1;
  for (std::size_t i = 0; i < count; ++i) {
    step = assembly.add(PieceHeader{i, count, 0}, std::string_view(text).substr(bounds[i], bounds[i + 1] - bounds[i]));
    if (i + 1 < count) {
      EXPECT_EQ(step, Step::More) << "piece " << i;
    }
  }
  return step;
}

TEST(PieceHeader, ReadsTheHeaderAfterTheKeyOnly) {
  struct Case {
    std::string after_key;
    bool piece;
    std::size_t index, count;
  };
  // A header counts only if the index is below the count and the count is at least 2. Index 999998
  // of 999999 is still read, 1000000 of 1000001 is not.
  const Case cases[] = {
      {R"("part":0,"of":2}{"key":)", true, 0, 2},
      {R"("part":41,"of":42}x)", true, 41, 42},
      {R"("part":999998,"of":999999})", true, 999998, 999999},
      {R"("origin":"https://app.example","cmd":"tts_stop","args":{}})", false, 0, 0},
      {R"("part":0,"of":1}x)", false, 0, 0},        // one piece is an ordinary message
      {R"("part":2,"of":2}x)", false, 0, 0},        // past the last
      {R"("part":1000000,"of":1000001}x)", false, 0, 0},
      {R"("part":,"of":2}x)", false, 0, 0},
      {R"("part":0,"of":2)", false, 0, 0},          // cut before the brace
      {R"("part":-1,"of":2}x)", false, 0, 0},
      {R"( "part":0,"of":2}x)", false, 0, 0},
  };
  for (const auto& c : cases) {
    const std::string start = kKeyPrefix + c.after_key;
    auto header = bridge::read_piece_header(start, kKeyPrefix.size());
    ASSERT_EQ(header.has_value(), c.piece) << c.after_key;
    if (!header) continue;
    EXPECT_EQ(header->index, c.index);
    EXPECT_EQ(header->count, c.count);
    // text_at is an offset into the whole start, key included, and points just past the closing
    // brace. In the 999999 case nothing follows, so it equals the size and substr gives an empty
    // string.
    EXPECT_EQ(start.substr(header->text_at), c.after_key.substr(c.after_key.find('}') + 1));
  }
}

TEST(MessageAssembly, PiecesInOrderMakeTheEnvelopeAtTheLast) {
  const std::string text = envelope("tts_speak", R"({"text":"h\u00e9llo \"w\" \u00e9\u00e9"})");
  // The cuts fall after the first byte, right after the key, around single bytes, and before the
  // final brace.
  for (const std::vector<std::size_t>& cuts : std::vector<std::vector<std::size_t>>{
           {1}, {kKeyPrefix.size()}, {10, 11, 12}, {text.size() - 1}, {5, 40, 41, 80}}) {
    MessageAssembly assembly;
    ASSERT_EQ(add_pieces(assembly, text, cuts), Step::Whole);
    EXPECT_EQ(assembly.text(), text);
    EXPECT_EQ(assembly.size(), text.size());
    // Decoding empties the assembly, so its text and size have to be checked before this call.
    auto decoded = bridge::decode_assembled_message(assembly);
    ASSERT_TRUE(std::holds_alternative<bridge::Message>(decoded));
    EXPECT_EQ(std::get<bridge::Message>(decoded).command, "tts_speak");
    // The envelope was built from a raw string, so its escapes travelled as plain characters; the
    // expected value is an ordinary literal that already holds the real quotes and letters.
    EXPECT_EQ(std::get<json>(std::get<bridge::Message>(decoded).payload),
              (json{{"text", "h\u00e9llo \"w\" \u00e9\u00e9"}}));
    EXPECT_EQ(assembly.size(), 0u) << "read once, then dropped";
  }
}

TEST(MessageAssembly, APieceOutOfTurnDropsTheEnvelope) {
  struct Case {
    const char* what;
    std::vector<PieceHeader> pieces;
    std::vector<Step> steps;
  };
  // A refusal also discards what was gathered: after 0 and 2 of three, piece 1 is refused although
  // it was the one due. Piece 0 is the exception, as it is accepted at any time and begins a new
  // envelope.
  const Case cases[] = {
      {"a later piece first", {{1, 3, 0}}, {Step::Refused}},
      {"a piece skipped", {{0, 3, 0}, {2, 3, 0}, {1, 3, 0}}, {Step::More, Step::Refused, Step::Refused}},
      {"a piece twice", {{0, 3, 0}, {1, 3, 0}, {1, 3, 0}}, {Step::More, Step::More, Step::Refused}},
      {"another count", {{0, 3, 0}, {1, 4, 0}}, {Step::More, Step::Refused}},
      {"after the last", {{0, 2, 0}, {1, 2, 0}, {1, 2, 0}}, {Step::More, Step::Whole, Step::Refused}},
      {"piece 0 starts anew", {{0, 3, 0}, {1, 3, 0}, {0, 2, 0}, {1, 2, 0}}, {Step::More, Step::More, Step::More, Step::Whole}},
  };
  for (const auto& c : cases) {
    MessageAssembly assembly;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      EXPECT_EQ(assembly.add(c.pieces[i], "ab"), c.steps[i]) << c.what << ", piece " << i;
    }
    // Each piece is "ab", so a restarted envelope of two must read "abab"; leftovers from the
    // abandoned one would make it longer.
    if (c.steps.back() == Step::Refused) {
      EXPECT_EQ(assembly.size(), 0u) << c.what;
    } else if (c.steps.back() == Step::Whole) {
      EXPECT_EQ(assembly.text(), "abab") << c.what;
    }
  }
}

TEST(MessageAssembly, AnEnvelopeOverTheLimitIsCountedWholeAndRefusedWithItsLength) {
  // The data alone is as long as the limit, so the members around it push the envelope over.
  const std::string text = envelope("tirsa_update_chunk", R"({"data":")" + std::string(bridge::kMaxMessageBytes, 'A') + R"("})");
  MessageAssembly assembly;
  const std::size_t third = text.size() / 3;
  ASSERT_EQ(add_pieces(assembly, text, {third, 2 * third}), Step::Whole);
  EXPECT_EQ(assembly.size(), text.size());
  // size() counts all the bytes that arrived while text() stops at the limit. The kept start still
  // holds the command name, and the count supplies the length for the error text.
  EXPECT_EQ(assembly.text().size(), bridge::kMaxMessageBytes);
  auto decoded = bridge::decode_assembled_message(assembly);
  ASSERT_TRUE(std::holds_alternative<bridge::MessageError>(decoded));
  EXPECT_EQ(std::get<bridge::MessageError>(decoded).text,
            "tirsa_update_chunk: the message is " + std::to_string(text.size()) + " bytes, over the limit of 67108864");
}

TEST(MessageAssembly, ReleasedTextIsGivenBack) {
  const std::string text(3 << 20, 'x');
  MessageAssembly assembly;
  ASSERT_EQ(add_pieces(assembly, text, {1 << 20}), Step::Whole);
  // Only whole pages go back. The offset lies 100 bytes into the page that starts at 2 MiB, so
  // that page stays and the first byte kept is at 2 MiB, not at the offset.
  assembly.release_before((2 << 20) + 100);
  const std::string_view kept = assembly.text();
  // The pages before the offset read as zeros again: their memory went back.
  EXPECT_EQ(kept.find_first_not_of('\0'), std::size_t(2 << 20));
  EXPECT_EQ(kept.substr(2 << 20), text.substr(2 << 20));
}

TEST(JsonReader, ALongStringIsCopiedInSlicesWithTheTextBehindGivenUp) {
  const std::string value = std::string(5 << 20, 'Q') + "\\n" + std::string(3 << 20, 'R');
  const std::string text = "[1,\"" + value + "\",2]";
  bridge::JsonReader reader(text, 0, 8);
  std::vector<std::size_t> offsets;
  // The callback may run several times within one string; each offset is where the text before it
  // is no longer needed.
  reader.on_consumed([&](std::size_t offset) { offsets.push_back(offset); });
  json out;
  ASSERT_TRUE(reader.value(out));
  EXPECT_EQ(out, (json{1, std::string(5 << 20, 'Q') + "\n" + std::string(3 << 20, 'R'), 2}));
  ASSERT_FALSE(offsets.empty());
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    if (i > 0) {
      EXPECT_GT(offsets[i], offsets[i - 1]);
    }
    EXPECT_LE(offsets[i], text.size() - 3) << "never past the string's end";
  }
  // The text ends in a quote and three more characters, so size - 4 is the index of the closing
  // quote, one past the last R.
  EXPECT_EQ(offsets.back(), text.size() - 4) << "up to the string's last plain byte";
}

}  // namespace
