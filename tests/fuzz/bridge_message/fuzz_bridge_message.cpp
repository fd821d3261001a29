// The envelope decoder over any text, and its argument reader against the general
// JSON parser: whatever both accept must be the same value. Nothing may crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bridge/json_reader.h"
#include "bridge/message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)bridge::decode_message(text);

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
