// The shared record's reader on arbitrary bytes: it never crashes, and whatever
// it accepts is valid and reads back equal from its own JSON text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "signin/record_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto record = signin::parse_shared_record(text);
  if (!record) return 0;
  if (!signin::valid_shared_record(*record)) std::abort();
  auto again = signin::parse_shared_record(signin::shared_record_to_json(*record));
  if (!again || *again != *record) std::abort();
  return 0;
}
