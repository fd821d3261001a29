// The shared record's entry in the desktop Secret Service.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "signin/shared_record.h"

namespace signin {

// Names one secret-store entry.
struct SecretStoreSpec {
  std::string service;
  std::string user;
};

// {"ir.tirsa.desktop.signin", "shared"}: the only entry this program uses.
SecretStoreSpec secret_store_spec();

// A failed secret-store operation; the text never holds a secret.
struct StoreFailure {
  std::string text;
};

using RecordLookup = std::variant<std::monostate /* no record */, SharedRecord, StoreFailure>;

// Every operation connects anew, refuses a session that is not encrypted, and is
// cut off after a bounded time when the service does not answer.

// Bounds an operation: a bus name that never answers would otherwise hold the
// caller through two 25 s D-Bus time-outs.
inline constexpr std::chrono::seconds kSecretOperationLimit{10};

// The stored record; none when there is no entry or its text is not a valid record;
// a failure when the store cannot be read or the secret is not valid UTF-8, or
// when the service has not answered within `limit`.
RecordLookup read_shared_record(const SecretStoreSpec& spec,
                                std::chrono::milliseconds limit = kSecretOperationLimit);

// Replaces the secret of the one entry, or creates the entry in the default
// collection.
std::optional<StoreFailure> store_secret(const SecretStoreSpec& spec, std::string_view text);

// Deletes the entry; a missing entry counts as removed.
std::optional<StoreFailure> remove_secret(const SecretStoreSpec& spec);

}  // namespace signin
