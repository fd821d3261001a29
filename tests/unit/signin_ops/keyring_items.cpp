#include "keyring_items.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace signin_ops_test {
namespace {

constexpr const char* kService = "ir.tirsa.desktop.signin";

signin::GHashTablePtr attributes(bool whole_entry) {
  signin::GHashTablePtr t(g_hash_table_new(g_str_hash, g_str_equal));
  g_hash_table_insert(t.get(), const_cast<char*>("service"), const_cast<char*>(kService));
  if (whole_entry) {
    g_hash_table_insert(t.get(), const_cast<char*>("username"), const_cast<char*>("shared"));
    g_hash_table_insert(t.get(), const_cast<char*>("target"), const_cast<char*>("default"));
  }
  return t;
}

std::string message_of(GError* error) {
  signin::GErrorPtr owned(error);
  return owned ? owned->message : "no error text";
}

}  // namespace

KeyringItems::KeyringItems() {
  GError* error = nullptr;
  service_.reset(secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION,
                                          nullptr, &error));
  if (!service_) {
    ADD_FAILURE() << "no Secret Service: " << message_of(error);
    return;
  }
  collection_.reset(secret_collection_for_alias_sync(service_.get(), SECRET_COLLECTION_DEFAULT,
                                                     SECRET_COLLECTION_NONE, nullptr, &error));
  if (!collection_) ADD_FAILURE() << "no default collection: " << message_of(error);
}

void KeyringItems::add(const std::string& secret) {
  GError* error = nullptr;
  signin::SecretValuePtr value(
      secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
  signin::GObjectPtr<SecretItem> item(secret_item_create_sync(
      collection_.get(), nullptr, attributes(true).get(), "written by the test", value.get(),
      SECRET_ITEM_CREATE_NONE, nullptr, &error));
  EXPECT_TRUE(item) << message_of(error);
}

signin::GObjectListPtr KeyringItems::search(SecretSearchFlags flags) {
  GError* error = nullptr;
  signin::GObjectListPtr found(secret_collection_search_sync(
      collection_.get(), nullptr, attributes(false).get(), flags, nullptr, &error));
  EXPECT_EQ(error, nullptr) << message_of(error);
  return found;
}

std::vector<std::string> KeyringItems::secrets() {
  std::vector<std::string> out;
  const auto found = search(static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK |
                                                           SECRET_SEARCH_LOAD_SECRETS));
  for (GList* l = found.get(); l != nullptr; l = l->next) {
    signin::SecretValuePtr value(secret_item_get_secret(SECRET_ITEM(l->data)));
    gsize n = 0;
    const gchar* bytes = value ? secret_value_get(value.get(), &n) : "";
    out.emplace_back(bytes, n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void KeyringItems::clear() {
  const auto found = search(SECRET_SEARCH_ALL);
  for (GList* l = found.get(); l != nullptr; l = l->next) {
    GError* error = nullptr;
    EXPECT_TRUE(secret_item_delete_sync(SECRET_ITEM(l->data), nullptr, &error)) << message_of(error);
  }
}

}  // namespace signin_ops_test
