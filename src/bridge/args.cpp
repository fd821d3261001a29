/*
 * Turns named values of a command's payload into typed C++ values or into an error text for the
 * page. Each public reader pairs a converter with read_required() or read_optional(); these look
 * the key up through find_value(), run the converter on the value found and wrap a failure with
 * the command and key. Converters know nothing of commands or keys and give a bare Reason. Nothing
 * here throws for a wrong type, because each converter tests the JSON type before it takes the
 * value.
 */
#include "bridge/args.h"

#include <charconv>

namespace bridge {

namespace {

using nlohmann::json;

// A reason, before it is wrapped into the "invalid args" text.
struct Reason {
  // A type of its own rather than a plain string, so that Converted<std::string> has two distinct
  // alternatives and std::get_if can tell a value from a failure.
  std::string text;
};

template <class T>
using Converted = std::variant<T, Reason>;

// Shortest text that reads back as the same double, with ".0" added where it would look like an
// integer, so that the page can tell 2.0 from 2 in an error.
std::string format_float(double v) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, ec == std::errc() ? end : buf);
  if (s.find_first_of(".en") == std::string::npos) s += ".0";  // 2 -> 2.0; keeps 1e+300, inf, nan
  return s;
}

Reason invalid_type(const json& value, std::string_view expected) {
  return {"invalid type: " + describe_json_value(value) + ", expected " + std::string(expected)};
}

Converted<std::string> to_string(const json& value) {
  if (!value.is_string()) return invalid_type(value, "a string");
  return value.get<std::string>();
}

// The view points into the JSON string itself, so the value passed in must be the one inside the
// payload, not a temporary copy.
Converted<std::string_view> to_string_view(const json& value) {
  if (!value.is_string()) return invalid_type(value, "a string");
  return std::string_view(value.get_ref<const std::string&>());
}

template <class Float>
Converted<Float> to_float(const json& value, std::string_view expected) {
  // Unsigned is tested first because is_number_integer() is true for unsigned values too, and
  // reading a large one as int64_t would change it. Integers beyond the float's precision are
  // rounded: 16777217 becomes 16777216 as f32.
  if (value.is_number_unsigned()) return static_cast<Float>(value.get<uint64_t>());
  if (value.is_number_integer()) return static_cast<Float>(value.get<int64_t>());
  if (value.is_number_float()) return static_cast<Float>(value.get<double>());
  return invalid_type(value, expected);
}

Converted<float> to_f32(const json& value) { return to_float<float>(value, "f32"); }
Converted<double> to_f64(const json& value) { return to_float<double>(value, "f64"); }

Converted<uint64_t> to_u64(const json& value) {
  // The unsigned case must come first: is_number_integer() also accepts unsigned values, and one
  // above 2^63-1 would turn negative in the int64_t below.
  if (value.is_number_unsigned()) return value.get<uint64_t>();
  if (value.is_number_integer()) {
    const int64_t v = value.get<int64_t>();
    if (v >= 0) return static_cast<uint64_t>(v);
    // The type is right and only the range is wrong, hence "invalid value": -1 gives "invalid
    // value: integer `-1`, expected u64", while 5.0 falls through to "invalid type: floating point
    // `5.0`, expected u64".
    return Reason{"invalid value: " + describe_json_value(value) + ", expected u64"};
  }
  return invalid_type(value, "u64");
}

ArgError wrap(std::string_view command, std::string_view key, std::string_view reason) {
  return {"invalid args `" + std::string(key) + "` for command `" + std::string(command) +
          "`: " + std::string(reason)};
}

// The value under `key`: a pointer to it, nullptr when an optional key is not
// given, or the error of a bytes payload or a missing required key.
std::variant<const json*, ArgError> find_value(const Payload& payload, std::string_view command,
                                               std::string_view key, bool required) {
  // Comes before the key is looked up, so a bytes payload is an error for optional keys as well.
  if (std::holds_alternative<std::vector<uint8_t>>(payload)) {
    return wrap(command, key,
                "command " + std::string(command) + " expected a value for key " +
                    std::string(key) + " but the IPC call used a bytes payload");
  }
  const json& object = std::get<json>(payload);
  const json* value = nullptr;
  // For a payload that is not an object, value stays null, so it is treated like an object without
  // the key.
  if (object.is_object()) {
    const auto it = object.find(key);
    if (it != object.end()) value = &*it;
  }
  if (value == nullptr && required) {
    return wrap(command, key,
                "command " + std::string(command) + " missing required key " + std::string(key));
  }
  // Only an optional null counts as not given. A required null is returned as a value, so the
  // converter rejects it with "invalid type: null, expected ...".
  if (value != nullptr && value->is_null() && !required) return nullptr;
  return value;
}

// T cannot be deduced from the plain function names that the callers pass, so each of them names
// it.
template <class T>
ArgResult<T> read_required(const Payload& payload, std::string_view command, std::string_view key,
                           Converted<T> (*convert)(const json&)) {
  auto found = find_value(payload, command, key, true);
  if (auto* error = std::get_if<ArgError>(&found)) return std::move(*error);
  // The dereference is sound because find_value() with required set never gives a null pointer: a
  // missing key was already returned as an error. The converter sees the payload's own value,
  // which is what keeps string views valid.
  auto converted = convert(*std::get<const json*>(found));
  if (auto* reason = std::get_if<Reason>(&converted)) return wrap(command, key, reason->text);
  return std::move(std::get<T>(converted));
}

template <class T>
ArgResult<std::optional<T>> read_optional(const Payload& payload, std::string_view command,
                                          std::string_view key,
                                          Converted<T> (*convert)(const json&)) {
  auto found = find_value(payload, command, key, false);
  if (auto* error = std::get_if<ArgError>(&found)) return std::move(*error);
  const json* value = std::get<const json*>(found);
  // An empty optional is a success. {} and {"k":null} both end here, while a value of the wrong
  // type under "k" is still an error.
  if (value == nullptr) return std::optional<T>();
  auto converted = convert(*value);
  if (auto* reason = std::get_if<Reason>(&converted)) return wrap(command, key, reason->text);
  return std::optional<T>(std::move(std::get<T>(converted)));
}

}  // namespace

// Feeds the "<given>" part of the reasons. Arrays, maps and binary values are named by kind only,
// so their contents do not end up in the message.
std::string describe_json_value(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case json::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<uint64_t>()) + "`";
    case json::value_t::number_integer:
      return "integer `" + std::to_string(value.get<int64_t>()) + "`";
    case json::value_t::number_float:
      return "floating point `" + format_float(value.get<double>()) + "`";
    case json::value_t::string:
      // dump() adds the quotes and escapes. The replace handler matters: with the default one, a
      // string holding invalid UTF-8 would throw while the error text is being built.
      return "string " + value.dump(-1, ' ', false, json::error_handler_t::replace);
    case json::value_t::array:
      return "sequence";
    case json::value_t::object:
      return "map";
    case json::value_t::binary:
      return "byte array";
    case json::value_t::discarded:
      break;
  }
  return "unit value";
}

ArgResult<std::string> read_string(const Payload& p, std::string_view c, std::string_view k) {
  return read_required<std::string>(p, c, k, to_string);
}
ArgResult<std::string_view> read_string_view(const Payload& p, std::string_view c, std::string_view k) {
  return read_required<std::string_view>(p, c, k, to_string_view);
}
// Runs the read-only check first and then finds the key again on the mutable payload, since the
// view gives no write access. Changes made through the pointer change the payload, so a later read
// of the same key sees them.
ArgResult<std::string*> read_string_in_place(Payload& p, std::string_view c, std::string_view k) {
  auto view = read_string_view(p, c, k);
  if (auto* error = std::get_if<ArgError>(&view)) return std::move(*error);
  // Found as a string just now: the payload is an object holding it.
  return &std::get<json>(p).find(std::string(k))->get_ref<std::string&>();
}
ArgResult<std::optional<std::string>> read_optional_string(const Payload& p, std::string_view c,
                                                           std::string_view k) {
  return read_optional<std::string>(p, c, k, to_string);
}
ArgResult<float> read_f32(const Payload& p, std::string_view c, std::string_view k) {
  return read_required<float>(p, c, k, to_f32);
}
ArgResult<std::optional<float>> read_optional_f32(const Payload& p, std::string_view c,
                                                  std::string_view k) {
  return read_optional<float>(p, c, k, to_f32);
}
ArgResult<double> read_f64(const Payload& p, std::string_view c, std::string_view k) {
  return read_required<double>(p, c, k, to_f64);
}
ArgResult<std::optional<double>> read_optional_f64(const Payload& p, std::string_view c,
                                                   std::string_view k) {
  return read_optional<double>(p, c, k, to_f64);
}
ArgResult<uint64_t> read_u64(const Payload& p, std::string_view c, std::string_view k) {
  return read_required<uint64_t>(p, c, k, to_u64);
}
ArgResult<std::optional<uint64_t>> read_optional_u64(const Payload& p, std::string_view c,
                                                     std::string_view k) {
  return read_optional<uint64_t>(p, c, k, to_u64);
}

// Converters of the readers added after the first ones.
namespace {

// No coercion: 0, 1 and "true" are all invalid types.
Converted<bool> to_bool(const json& value) {
  if (!value.is_boolean()) return invalid_type(value, "a boolean");
  return value.get<bool>();
}

// Converts element by element and stops at the first failure, whose reason is passed on unchanged
// and carries no index. As bytes, [1, 300] gives "invalid value: integer `300`, expected u8";
// `expected` is used only when the value is no array at all. An empty array gives an empty vector.
template <class T>
Converted<std::vector<T>> to_array(const json& value, std::string_view expected,
                                   Converted<T> (*element)(const json&)) {
  if (!value.is_array()) return invalid_type(value, expected);
  std::vector<T> out;
  out.reserve(value.size());
  for (const json& item : value) {
    auto converted = element(item);
    if (auto* reason = std::get_if<Reason>(&converted)) return std::move(*reason);
    out.push_back(std::get<T>(converted));
  }
  return out;
}

Converted<uint8_t> to_byte(const json& value) {
  // True for signed and unsigned integers, so only non-integers are an invalid type. -1 and 256
  // get past this test and end as invalid values below.
  if (!value.is_number_integer()) return invalid_type(value, "u8");
  if (value.is_number_unsigned() && value.get<uint64_t>() <= 255) return static_cast<uint8_t>(value.get<uint64_t>());
  return Reason{"invalid value: " + describe_json_value(value) + ", expected u8"};
}

Converted<std::vector<uint8_t>> to_bytes(const json& value) {
  return to_array<uint8_t>(value, "a sequence of u8", to_byte);
}

Converted<std::vector<uint64_t>> to_u64s(const json& value) {
  return to_array<uint64_t>(value, "a sequence of u64", to_u64);
}

Converted<std::vector<std::string>> to_string_list(const json& value) {
  return to_array<std::string>(value, "a sequence of strings", to_string);
}

// Returns a copy of the whole map, so the result does not depend on the payload staying alive.
Converted<json> to_object(const json& value) {
  if (!value.is_object()) return invalid_type(value, "a map");
  return value;
}

}  // namespace

ArgResult<bool> read_bool(const Payload& p, std::string_view c, std::string_view k) {
  return read_required<bool>(p, c, k, to_bool);
}
ArgResult<std::optional<bool>> read_optional_bool(const Payload& p, std::string_view c,
                                                  std::string_view k) {
  return read_optional<bool>(p, c, k, to_bool);
}
ArgResult<std::vector<uint8_t>> read_byte_array(const Payload& p, std::string_view c,
                                                std::string_view k) {
  return read_required<std::vector<uint8_t>>(p, c, k, to_bytes);
}
ArgResult<std::vector<uint64_t>> read_u64_array(const Payload& p, std::string_view c,
                                                std::string_view k) {
  return read_required<std::vector<uint64_t>>(p, c, k, to_u64s);
}
ArgResult<std::optional<json>> read_optional_object(const Payload& p, std::string_view c,
                                                    std::string_view k) {
  return read_optional<json>(p, c, k, to_object);
}

ArgResult<std::vector<std::string>> read_string_list(const Payload& p, std::string_view c,
                                                     std::string_view k) {
  return read_required<std::vector<std::string>>(p, c, k, to_string_list);
}

}  // namespace bridge
