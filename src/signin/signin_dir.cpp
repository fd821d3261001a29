/*
 * Derives the path from environment variables alone, so processes with equal settings arrive at
 * the same directory without talking to each other.
 */
#include "signin/signin_dir.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/unicode.h"

namespace signin {
namespace {

// The variable's value when it is set and not empty.
const char* non_empty_env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

uint32_t home_hash(std::string_view home) {
  uint32_t h = 0x84222325u;
  // Unsigned arithmetic supplies the modulo. For "a", 0x84222325 ^ 0x61 is 0x84222344, and the
  // product keeps 0x8601ec8c.
  for (unsigned char b : home) h = (h ^ b) * 0x1b3u;
  return h;
}

std::filesystem::path signin_dir() {
  if (const char* dir = non_empty_env("TIRSA_SIGNIN_DIR")) return std::filesystem::path(dir);

  std::filesystem::path base;
  if (const char* runtime = non_empty_env("XDG_RUNTIME_DIR")) {
    base = runtime;
  } else if (const char* tmp = non_empty_env("TMPDIR")) {
    base = tmp;
  } else {
    base = "/tmp";
  }

  const char* home = std::getenv("HOME");
  // An unset HOME and one that is not valid UTF-8 both hash as the empty text, so they share one
  // name.
  std::string_view home_bytes = home != nullptr && text::is_valid_utf8(home) ? home : "";
  char name[32];
  // 13 prefix characters, 8 digits and the terminator take 22 of the 32 bytes.
  std::snprintf(name, sizeof name, "tirsa-signin-%08x", static_cast<unsigned>(home_hash(home_bytes)));
  return base / name;
}

}  // namespace signin
