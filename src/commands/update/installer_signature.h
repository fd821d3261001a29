// Verification that a received installer is the publisher's: a signature over the
// file's bytes with SHA-256 (ECDSA on P-256, or RSA with PKCS #1 v1.5 padding),
// sent by the page in base64 beside the install call, checked with libgcrypt
// against the publisher's public key built into the program.
#pragma once

#include <optional>
#include <string_view>

#include "commands/command_error.h"

namespace commands {

// file: a descriptor open for reading, read from its start in blocks (never
// whole), whatever its position. publisher_key: as read_signing_key takes it
// (signing_key.h); an empty or blank key refuses every file. signature_base64:
// the DER signature (ECDSA) or the raw signature of the modulus' length (RSA);
// nullopt when the page sent none. Every refusal reads
// "installer not verified: <why>".
std::optional<CommandError> verify_installer(int file, std::optional<std::string_view> signature_base64,
                                             std::string_view publisher_key);

}  // namespace commands
