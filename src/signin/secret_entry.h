// The shared record's item as the Secret Service holds it: attributes and label.
#pragma once

#include <map>
#include <string>

#include "signin/secret_store.h"

namespace signin {

// Names this client in the "application" attribute and in the item's label.
inline constexpr const char* kSecretApplicationId = "io.tirsa.desktop.signin-client";
inline constexpr const char* kSecretClientName = "tirsa-signin 0.1.0";
inline constexpr const char* kSecretTarget = "default";

struct SecretEntry {
  std::string service;
  std::string user;
  // "user@service:default (tirsa-signin 0.1.0)"
  std::string label;

  // "target", "service" and "username": how the item is found first.
  std::map<std::string, std::string> lookup_attributes() const;
  // "service" and "username": items written without a target, in the default collection.
  std::map<std::string, std::string> untargeted_attributes() const;
  // The four attributes a new item is created with ("application" included).
  std::map<std::string, std::string> create_attributes() const;
};

// The entry of `spec`; contacts nothing.
SecretEntry open_secret_entry(const SecretStoreSpec& spec);

}  // namespace signin
