#include "signin/secret_store.h"

#include <cstring>

#include "signin/glib_ptr.h"
#include "signin/record_reader.h"
#include "signin/secret_connection.h"
#include "signin/secret_entry.h"
#include "text/unicode.h"

namespace signin {
namespace {

// No item, the one item, or a failure.
using ItemLookup = std::variant<std::monostate, GObjectPtr<SecretItem>, StoreFailure>;

GHashTablePtr attribute_table(const std::map<std::string, std::string>& attributes) {
  GHashTablePtr table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
  for (const auto& [name, value] : attributes) {
    g_hash_table_insert(table.get(), g_strdup(name.c_str()), g_strdup(value.c_str()));
  }
  return table;
}

// The default collection; a failure when there is none.
std::variant<GObjectPtr<SecretCollection>, StoreFailure> default_collection(const SecretConnection& c) {
  GError* error = nullptr;
  GObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(
      c.service(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, c.cancellable(), &error));
  if (error != nullptr) return c.failure("cannot read the default collection", error);
  if (!collection) return StoreFailure{"secret service: there is no default collection"};
  return collection;
}

// Unlocks `object` (an item or a collection) when it is locked.
std::optional<StoreFailure> unlock(const SecretConnection& c, GDBusProxy* object, bool locked) {
  if (!locked) return std::nullopt;
  GList objects{object, nullptr, nullptr};
  GList* unlocked = nullptr;
  GError* error = nullptr;
  secret_service_unlock_sync(c.service(), &objects, c.cancellable(), &unlocked, &error);
  GObjectListPtr unlocked_owner(unlocked);
  if (error != nullptr) return c.failure("cannot unlock", error);
  if (unlocked == nullptr) return StoreFailure{"secret service: the entry stays locked"};
  return std::nullopt;
}

ItemLookup one_item(const SecretConnection& c, GList* found) {
  GObjectListPtr items(found);
  if (items == nullptr) return std::monostate{};
  if (items->next != nullptr)
    return StoreFailure{"secret service: the entry is ambiguous (several items match)"};
  GObjectPtr<SecretItem> item(SECRET_ITEM(g_object_ref(items->data)));
  if (auto failed = unlock(c, G_DBUS_PROXY(item.get()), secret_item_get_locked(item.get()))) {
    return *failed;
  }
  return item;
}

// A method of the Secret Service's D-Bus interfaces, called on the service's own
// connection and name; nullptr with `error` set when it fails.
GVariantPtr call_service(const SecretConnection& c, const char* path, const char* interface, const char* method,
                         GVariant* arguments, const char* reply_type, GError** error) {
  GDBusProxy* service = G_DBUS_PROXY(c.service());
  GVariantPtr reply(g_dbus_connection_call_sync(g_dbus_proxy_get_connection(service), g_dbus_proxy_get_name(service),
                                                path, interface, method, arguments, G_VARIANT_TYPE(reply_type),
                                                G_DBUS_CALL_FLAGS_NONE, -1, c.cancellable(), error));
  if (!reply && *error != nullptr) g_dbus_error_strip_remote_error(*error);
  return reply;
}

GVariant* attribute_dictionary(const std::map<std::string, std::string>& attributes) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{ss}"));
  for (const auto& [name, value] : attributes) g_variant_builder_add(&builder, "{ss}", name.c_str(), value.c_str());
  return g_variant_builder_end(&builder);
}

// Whether the default collection holds an untargeted item, asked with two plain
// calls (the alias, then the collection's search): the usual answer at start-up
// is no, and building the collection's object first would cost it more calls.
std::variant<bool, StoreFailure> default_collection_has_untargeted(const SecretConnection& c,
                                                                   const SecretEntry& entry) {
  GError* error = nullptr;
  GVariantPtr alias = call_service(c, g_dbus_proxy_get_object_path(G_DBUS_PROXY(c.service())),
                                   "org.freedesktop.Secret.Service", "ReadAlias", g_variant_new("(s)", "default"),
                                   "(o)", &error);
  if (!alias) return c.failure("cannot read the default collection", error);
  const gchar* path = nullptr;
  g_variant_get(alias.get(), "(&o)", &path);
  if (std::string_view(path) == "/") return StoreFailure{"secret service: there is no default collection"};

  GVariantPtr found = call_service(c, path, "org.freedesktop.Secret.Collection", "SearchItems",
                                   g_variant_new("(@a{ss})", attribute_dictionary(entry.untargeted_attributes())),
                                   "(ao)", &error);
  if (!found) return c.failure("search of the default collection failed", error);
  GVariantPtr items(g_variant_get_child_value(found.get(), 0));
  return g_variant_n_children(items.get()) > 0;
}

// Targeted items in every collection first, then untargeted ones in the default
// collection.
ItemLookup find_item(const SecretConnection& c, const SecretEntry& entry) {
  GError* error = nullptr;
  GList* found =
      secret_service_search_sync(c.service(), nullptr, attribute_table(entry.lookup_attributes()).get(),
                                 SECRET_SEARCH_ALL, c.cancellable(), &error);
  if (error != nullptr) return c.failure("search failed", error);
  if (found != nullptr) return one_item(c, found);

  const auto untargeted = default_collection_has_untargeted(c, entry);
  if (const auto* failed = std::get_if<StoreFailure>(&untargeted)) return *failed;
  if (!std::get<bool>(untargeted)) return std::monostate{};

  auto collection = default_collection(c);
  if (auto* failed = std::get_if<StoreFailure>(&collection)) return *failed;
  found = secret_collection_search_sync(std::get<0>(collection).get(), nullptr,
                                        attribute_table(entry.untargeted_attributes()).get(),
                                        SECRET_SEARCH_ALL, c.cancellable(), &error);
  if (error != nullptr) return c.failure("search of the default collection failed", error);
  return one_item(c, found);
}

// Runs `act` on the connection and the entry's lookup, or gives the failure that
// came first.
template <class Act>
auto with_item(const SecretStoreSpec& spec, std::chrono::milliseconds limit, Act act)
    -> decltype(act(std::declval<SecretConnection&>(), std::declval<SecretEntry&>(),
                    std::declval<ItemLookup&>())) {
  auto connected = SecretConnection::open(limit);
  if (auto* failed = std::get_if<StoreFailure>(&connected)) return *failed;
  SecretConnection& c = std::get<SecretConnection>(connected);
  SecretEntry entry = open_secret_entry(spec);
  ItemLookup item = find_item(c, entry);
  if (auto* failed = std::get_if<StoreFailure>(&item)) return *failed;
  return act(c, entry, item);
}

SecretValuePtr text_secret(std::string_view text) {
  return SecretValuePtr(secret_value_new(text.data(), static_cast<gssize>(text.size()), "text/plain"));
}

std::optional<StoreFailure> create_item(const SecretConnection& c, const SecretEntry& entry,
                                        std::string_view text) {
  auto collection = default_collection(c);
  if (auto* failed = std::get_if<StoreFailure>(&collection)) return *failed;
  SecretCollection* target = std::get<0>(collection).get();
  if (auto failed = unlock(c, G_DBUS_PROXY(target), secret_collection_get_locked(target))) return failed;

  GError* error = nullptr;
  GObjectPtr<SecretItem> created(secret_item_create_sync(
      target, nullptr, attribute_table(entry.create_attributes()).get(), entry.label.c_str(),
      text_secret(text).get(), SECRET_ITEM_CREATE_REPLACE, c.cancellable(), &error));
  if (!created) return c.failure("cannot create the entry", error);
  return std::nullopt;
}

}  // namespace

RecordLookup read_shared_record(const SecretStoreSpec& spec, std::chrono::milliseconds limit) {
  return with_item(spec, limit, [](SecretConnection& c, SecretEntry&, ItemLookup& found) -> RecordLookup {
    auto* item = std::get_if<GObjectPtr<SecretItem>>(&found);
    if (item == nullptr) return std::monostate{};
    if (auto failed = c.ensure_encrypted_session()) return *failed;
    GError* error = nullptr;
    if (!secret_item_load_secret_sync(item->get(), c.cancellable(), &error)) {
      return c.failure("cannot read the entry", error);
    }
    SecretValuePtr value(secret_item_get_secret(item->get()));
    if (!value) return StoreFailure{"secret service: the entry has no secret"};
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    std::string_view secret(bytes, length);
    if (!text::is_valid_utf8(secret)) return StoreFailure{"secret service: the stored secret is not UTF-8"};
    std::optional<SharedRecord> record = parse_shared_record(secret);
    if (!record) return std::monostate{};
    return *std::move(record);
  });
}

std::optional<StoreFailure> store_secret(const SecretStoreSpec& spec, std::string_view text) {
  return with_item(
      spec, kSecretOperationLimit,
      [text](SecretConnection& c, SecretEntry& entry, ItemLookup& found) -> std::optional<StoreFailure> {
        if (auto failed = c.ensure_encrypted_session()) return failed;
        auto* item = std::get_if<GObjectPtr<SecretItem>>(&found);
        if (item == nullptr) return create_item(c, entry, text);
        GError* error = nullptr;
        if (!secret_item_set_secret_sync(item->get(), text_secret(text).get(), c.cancellable(), &error)) {
          return c.failure("cannot replace the secret", error);
        }
        return std::nullopt;
      });
}

std::optional<StoreFailure> remove_secret(const SecretStoreSpec& spec) {
  return with_item(spec, kSecretOperationLimit,
                   [](SecretConnection& c, SecretEntry&, ItemLookup& found) -> std::optional<StoreFailure> {
                     auto* item = std::get_if<GObjectPtr<SecretItem>>(&found);
                     if (item == nullptr) return std::nullopt;
                     GError* error = nullptr;
                     if (!secret_item_delete_sync(item->get(), c.cancellable(), &error)) {
                       return c.failure("cannot delete the entry", error);
                     }
                     return std::nullopt;
                   });
}

}  // namespace signin
