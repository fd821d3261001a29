// Where the per-user sign-in directory lives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace signin {

// TIRSA_SIGNIN_DIR when set and not empty (used unchanged); otherwise
// XDG_RUNTIME_DIR (or, when that is unset or empty, TMPDIR or "/tmp") joined with
// "tirsa-signin-" and the 8 lower-case hex digits of home_hash(HOME).
// Reads the environment on every call and creates nothing.
std::filesystem::path signin_dir();

// 32-bit hash of the bytes of HOME: h = 0x84222325, then h = (h ^ b) * 0x1b3 per
// byte, modulo 2^32 (the low half of 64-bit FNV-1a).
uint32_t home_hash(std::string_view home);

}  // namespace signin
