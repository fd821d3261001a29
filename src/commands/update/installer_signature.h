// Verification that a received installer is the publisher's: a signature over the
// file's bytes with SHA-256 (ECDSA, or RSA with PKCS #1 v1.5 padding), sent by the
// page in base64 beside the install call, checked against the publisher's public
// key built into the program.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "commands/command_error.h"

namespace commands {

// publisher_key: the DER SubjectPublicKeyInfo in base64, optionally between the
// PEM lines "-----BEGIN PUBLIC KEY-----" and "-----END PUBLIC KEY-----"; blanks
// are ignored. An empty key refuses every file. signature_base64: the DER
// signature; nullopt when the page sent none. The file is read in blocks, never
// whole. Every refusal reads "installer not verified: <why>".
std::optional<CommandError> verify_installer(const std::filesystem::path& file,
                                             std::optional<std::string_view> signature_base64,
                                             std::string_view publisher_key);

}  // namespace commands
