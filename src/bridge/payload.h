// The argument payload of a page call: a JSON value (normally an object of named
// arguments) or raw bytes when the page sent a byte buffer.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace bridge {

using Payload = std::variant<nlohmann::json, std::vector<uint8_t>>;

}  // namespace bridge
