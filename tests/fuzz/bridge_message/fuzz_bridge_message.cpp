// The envelope decoder over any text, and its argument reader against the general
// JSON parser: whatever both accept must be the same value. The same text gathered
// from three pieces must decode the same. Nothing may crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bridge/json_reader.h"
#include "bridge/message.h"
#include "bridge/message_pieces.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto whole = bridge::decode_message(text);
  (void)bridge::read_piece_header(text, size / 2);

  bridge::MessageAssembly assembly;
  const std::size_t cut = size / 3, cut2 = 2 * size / 3;
  assembly.add({0, 3, 0}, text.substr(0, cut));
  assembly.add({1, 3, 0}, text.substr(cut, cut2 - cut));
  if (assembly.add({2, 3, 0}, text.substr(cut2)) != bridge::MessageAssembly::Step::Whole) std::abort();
  const auto gathered = bridge::decode_assembled_message(assembly);
  if (whole.index() != gathered.index()) std::abort();
  if (const auto* m = std::get_if<bridge::Message>(&whole)) {
    const auto& g = std::get<bridge::Message>(gathered);
    if (m->command != g.command || m->origin != g.origin || m->payload != g.payload) std::abort();
  } else if (std::get<bridge::MessageError>(whole).text != std::get<bridge::MessageError>(gathered).text) {
    std::abort();
  }

  bridge::JsonReader reader(text, 0, 64);
  nlohmann::json mine;
  const bool read = reader.value(mine) && reader.at_end();
  const nlohmann::json theirs = nlohmann::json::parse(text, nullptr, false);
  // The general parser refuses lone surrogates, which the reader replaces; it
  // has no depth limit, skips a byte order mark and ends the text at a NUL.
  if (text.starts_with("\xEF\xBB\xBF") || text.find('\0') != std::string_view::npos) return 0;
  if (read && !theirs.is_discarded() && mine != theirs) std::abort();
  if (!read && reader.failure() != bridge::JsonReader::Failure::TooDeep && !theirs.is_discarded()) std::abort();
  return 0;
}
