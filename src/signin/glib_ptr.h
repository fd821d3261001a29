// Owning pointers for the GLib and libsecret objects of the secret store.
#pragma once

#include <glib-object.h>
#include <libsecret/secret.h>

#include <memory>

namespace signin {

struct GObjectUnref {
  void operator()(gpointer p) const { g_object_unref(p); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GHashTableUnref {
  void operator()(GHashTable* t) const { g_hash_table_unref(t); }
};
using GHashTablePtr = std::unique_ptr<GHashTable, GHashTableUnref>;

struct SecretValueUnref {
  void operator()(SecretValue* v) const { secret_value_unref(v); }
};
using SecretValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;

struct GVariantUnref {
  void operator()(GVariant* v) const { g_variant_unref(v); }
};
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;

// A list of GObjects from libsecret, each element and the list itself freed.
struct ObjectListFree {
  void operator()(GList* l) const { g_list_free_full(l, g_object_unref); }
};
using GObjectListPtr = std::unique_ptr<GList, ObjectListFree>;

}  // namespace signin
