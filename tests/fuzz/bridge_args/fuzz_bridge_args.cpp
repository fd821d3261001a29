// Every reader over every payload: a JSON text (first byte even) or raw bytes
// (first byte odd). Nothing may crash, and every failure must be one of the texts.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bridge/args.h"

namespace {

// A result that holds a value passes whatever the value is; for an error only the start of the
// text is checked.
template <class T>
void check(const bridge::ArgResult<T>& result) {
  if (const auto* error = std::get_if<bridge::ArgError>(&result)) {
    if (!std::string_view(error->text).starts_with("invalid args `")) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bridge::Payload payload;
  // The first byte only picks the payload kind and is not part of it. A lone odd byte therefore
  // tests an empty byte vector.
  if (data[0] % 2 == 1) {
    payload = std::vector<uint8_t>(data + 1, data + size);
  } else {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and the input is dropped before any reader runs.
    auto parsed = nlohmann::json::parse(data + 1, data + size, nullptr, false);
    if (parsed.is_discarded()) return 0;
    payload = std::move(parsed);
  }
  // Each key goes to every reader whatever type it suits, so type mismatches and absent keys are
  // exercised too.
  for (const char* key : {"text", "lang", "rate", "total", "width", "paths", ""}) {
    check(bridge::read_string(payload, "fuzz", key));
    check(bridge::read_optional_string(payload, "fuzz", key));
    check(bridge::read_f32(payload, "fuzz", key));
    check(bridge::read_optional_f32(payload, "fuzz", key));
    check(bridge::read_f64(payload, "fuzz", key));
    check(bridge::read_optional_f64(payload, "fuzz", key));
    check(bridge::read_u64(payload, "fuzz", key));
    check(bridge::read_optional_u64(payload, "fuzz", key));
    check(bridge::read_string_list(payload, "fuzz", key));
    check(bridge::read_bool(payload, "fuzz", key));
    check(bridge::read_optional_bool(payload, "fuzz", key));
    check(bridge::read_byte_array(payload, "fuzz", key));
    check(bridge::read_u64_array(payload, "fuzz", key));
    check(bridge::read_optional_object(payload, "fuzz", key));
  }
  // Raw byte payloads give a null pointer here and skip the call. The description itself is
  // ignored; the call only has to return normally.
  if (const auto* json = std::get_if<nlohmann::json>(&payload)) {
    (void)bridge::describe_json_value(*json);
  }
  return 0;
}
