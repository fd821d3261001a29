// Direct access to the items of the shared record's service in the keyring's
// default collection, independent of the secret-store code under test.
#pragma once

#include <string>
#include <vector>

#include "signin/glib_ptr.h"

namespace signin_ops_test {

class KeyringItems {
 public:
  KeyringItems();  // adds a test failure when there is no Secret Service
  bool ready() const { return collection_ != nullptr; }

  // Adds one item with the entry's service, user and target and `secret`;
  // never replaces an item, so two calls make an ambiguous entry.
  void add(const std::string& secret);
  // The secrets of every item of the service, sorted.
  std::vector<std::string> secrets();
  // Deletes every item of the service.
  void clear();

 private:
  signin::GObjectListPtr search(SecretSearchFlags flags);

  signin::GObjectPtr<SecretService> service_;
  signin::GObjectPtr<SecretCollection> collection_;
};

}  // namespace signin_ops_test
