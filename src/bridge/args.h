// Reading a command's named arguments from the page's payload, with the error
// texts the page receives:
//   invalid args `<key>` for command `<command>`: <reason>
// where the reason is one of
//   command <command> missing required key <key>
//   command <command> expected a value for key <key> but the IPC call used a bytes payload
//   invalid type: <given>, expected <wanted>
//   invalid value: <given>, expected <wanted>
// A required key must be present and not of the wrong type (null is a wrong type);
// an optional key that is absent or null is not given. A payload that is not an
// object holds no key. Keys the command does not read are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/payload.h"

namespace bridge {

struct ArgError {
  std::string text;
};

template <class T>
using ArgResult = std::variant<T, ArgError>;

// How a JSON value is named in the reasons: null, boolean `true`, integer `5`,
// floating point `2.5`, string "x", sequence, map.
std::string describe_json_value(const nlohmann::json& value);

ArgResult<std::string> read_string(const Payload& payload, std::string_view command,
                                   std::string_view key);
// The same string, viewed in the payload (valid while the payload lives): for
// large texts that the command reads once.
ArgResult<std::string_view> read_string_view(const Payload& payload, std::string_view command,
                                             std::string_view key);
// The same string, in the payload, for a command that uses it up (decodes it in
// place): valid while the payload lives.
ArgResult<std::string*> read_string_in_place(Payload& payload, std::string_view command, std::string_view key);
ArgResult<std::optional<std::string>> read_optional_string(const Payload& payload,
                                                           std::string_view command,
                                                           std::string_view key);
// Any JSON number, converted to the width.
ArgResult<float> read_f32(const Payload& payload, std::string_view command, std::string_view key);
ArgResult<std::optional<float>> read_optional_f32(const Payload& payload, std::string_view command,
                                                  std::string_view key);
ArgResult<double> read_f64(const Payload& payload, std::string_view command, std::string_view key);
ArgResult<std::optional<double>> read_optional_f64(const Payload& payload,
                                                   std::string_view command, std::string_view key);
// A JSON integer from 0 to 2^64-1: a negative one is an invalid value, a fraction
// an invalid type.
ArgResult<uint64_t> read_u64(const Payload& payload, std::string_view command,
                             std::string_view key);
ArgResult<std::optional<uint64_t>> read_optional_u64(const Payload& payload,
                                                     std::string_view command,
                                                     std::string_view key);

// A JSON array of strings; an element of another type is an invalid type.
ArgResult<std::vector<std::string>> read_string_list(const Payload& payload, std::string_view command,
                                                     std::string_view key);
// true or false.
ArgResult<bool> read_bool(const Payload& payload, std::string_view command, std::string_view key);
ArgResult<std::optional<bool>> read_optional_bool(const Payload& payload, std::string_view command,
                                                  std::string_view key);
// A sequence of integers from 0 to 255, as bytes.
ArgResult<std::vector<uint8_t>> read_byte_array(const Payload& payload, std::string_view command,
                                                std::string_view key);
// A sequence of integers from 0 to 2^64-1.
ArgResult<std::vector<uint64_t>> read_u64_array(const Payload& payload, std::string_view command,
                                                std::string_view key);
// A map, as it is (its keys are read with the readers above, on a Payload of it).
ArgResult<std::optional<nlohmann::json>> read_optional_object(const Payload& payload,
                                                              std::string_view command,
                                                              std::string_view key);

}  // namespace bridge
