#include "signin/secret_entry.h"

namespace signin {

SecretStoreSpec secret_store_spec() { return {"ir.tirsa.desktop.signin", "shared"}; }

SecretEntry open_secret_entry(const SecretStoreSpec& spec) {
  return SecretEntry{spec.service, spec.user,
                     spec.user + "@" + spec.service + ":" + kSecretTarget + " (" + kSecretClientName + ")"};
}

std::map<std::string, std::string> SecretEntry::untargeted_attributes() const {
  return {{"service", service}, {"username", user}};
}

std::map<std::string, std::string> SecretEntry::lookup_attributes() const {
  auto attributes = untargeted_attributes();
  attributes.emplace("target", kSecretTarget);
  return attributes;
}

std::map<std::string, std::string> SecretEntry::create_attributes() const {
  auto attributes = lookup_attributes();
  attributes.emplace("application", kSecretApplicationId);
  return attributes;
}

}  // namespace signin
