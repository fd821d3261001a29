// The unlock prompt against a Secret Service whose prompt answers only after the
// operation's time limit, as a user who takes a while to type the keyring
// password would. Run through tests/support/private-session (no keyring): the
// binary runs itself as that service (argv[1] == "--slow-prompt-service").
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "service_process.h"
#include "signin/secret_store.h"

namespace {

using namespace std::chrono_literals;

// Passed to the child process by the test and compared in main, so that both sides agree on the
// one spelling.
constexpr const char* kServiceFlag = "--slow-prompt-service";
constexpr const char* kItemPath = "/org/freedesktop/secrets/collection/login/1";
constexpr const char* kPromptPath = "/org/freedesktop/secrets/prompt/1";
// Longer than the operation's limit of bus time.
constexpr auto kUserTime = signin::kSecretOperationLimit + 2s;

// The order of the interfaces matters: run_slow_prompt_service picks them by index, 0 for the
// service, 1 for the item and 2 for the prompt. GDBus answers calls to methods not listed here
// with an error itself, so they do not reach on_call.
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.Secret.Service">
    <method name="SearchItems">
      <arg name="attributes" type="a{ss}" direction="in"/>
      <arg name="unlocked" type="ao" direction="out"/>
      <arg name="locked" type="ao" direction="out"/>
    </method>
    <method name="Unlock">
      <arg name="objects" type="ao" direction="in"/>
      <arg name="unlocked" type="ao" direction="out"/>
      <arg name="prompt" type="o" direction="out"/>
    </method>
    <property name="Collections" type="ao" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Item">
    <method name="Delete"><arg name="prompt" type="o" direction="out"/></method>
    <property name="Locked" type="b" access="read"/>
    <property name="Attributes" type="a{ss}" access="read"/>
    <property name="Label" type="s" access="read"/>
    <property name="Created" type="t" access="read"/>
    <property name="Modified" type="t" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Prompt">
    <method name="Prompt"><arg name="window_id" type="s" direction="in"/></method>
    <method name="Dismiss"/>
    <signal name="Completed">
      <arg name="dismissed" type="b"/>
      <arg name="result" type="v"/>
    </signal>
  </interface>
</node>)";

// The service: one locked item, whose unlock prompt completes kUserTime after it
// was shown. Says "ready" on stdout once it owns the name, "deleted" when the
// item is deleted.
struct SlowPromptService {
  GDBusConnection* bus = nullptr;
  // Read by the method and property handlers and cleared by the prompt's timer. All of them run on
  // the main loop's thread, so it needs no lock.
  bool locked = true;
};

void say(const char* line) {
  std::fputs(line, stdout);
  // Output to a pipe is buffered in blocks; without the flush the line would stay in this process
  // while the test waits for it.
  std::fflush(stdout);
}

// Returns a floating reference, which the g_variant_new call that receives it takes over; hence a
// fresh value for each use.
GVariant* item_paths() {
  GVariantBuilder b;
  g_variant_builder_init(&b, G_VARIANT_TYPE("ao"));
  g_variant_builder_add(&b, "o", kItemPath);
  return g_variant_builder_end(&b);
}

// Goes by the method name alone, which works because no two of the interfaces share one.
void on_call(GDBusConnection* bus, const gchar*, const gchar*, const gchar*, const gchar* method,
             GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
  auto* service = static_cast<SlowPromptService*>(data);
  const std::string name = method;
  if (name == "SearchItems") {
    GVariant* found = item_paths();
    GVariant* none = g_variant_new_array(G_VARIANT_TYPE_OBJECT_PATH, nullptr, 0);
    // The reply lists unlocked items first and locked ones second. While `locked` is true it is
    // ([], [item]), afterwards ([item], []).
    g_dbus_method_invocation_return_value(
        invocation, service->locked ? g_variant_new("(@ao@ao)", none, found) : g_variant_new("(@ao@ao)", found, none));
  } else if (name == "Unlock") {
    // No object unlocked yet and a prompt path: the client has to show that prompt and wait for
    // its Completed signal.
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(@aoo)", g_variant_new_array(G_VARIANT_TYPE_OBJECT_PATH, nullptr, 0), kPromptPath));
  } else if (name == "Prompt") {
    // The call is answered at once; only the signal is late. What is tested is therefore the wait
    // for the user, not a slow reply.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    // A timer and not a sleep, so that the service still answers other calls meanwhile. With a
    // limit of 10 s the signal would come 12 s after the prompt was shown.
    g_timeout_add(std::chrono::duration_cast<std::chrono::milliseconds>(kUserTime).count(),
                  [](gpointer d) -> gboolean {
                    auto* s = static_cast<SlowPromptService*>(d);
                    // Cleared in the same callback that sends the signal, so calls handled after
                    // it find the item unlocked.
                    s->locked = false;
                    g_dbus_connection_emit_signal(s->bus, nullptr, kPromptPath, "org.freedesktop.Secret.Prompt",
                                                  "Completed", g_variant_new("(bv)", FALSE, item_paths()), nullptr);
                    // Makes the timer fire once only.
                    return G_SOURCE_REMOVE;
                  },
                  service);
  } else if (name == "Delete") {
    // Written before the reply, so the line is already in the pipe when the client learns that the
    // delete succeeded.
    say("deleted\n");
    // The path "/" means that no prompt is needed.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", "/"));
  } else {
    // Dismiss ends up here; it has no out arguments, so an empty reply fits.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
  (void)bus;
}

GVariant* on_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                      GError**, gpointer data) {
  auto* service = static_cast<SlowPromptService*>(data);
  const std::string name = property;
  if (name == "Collections") return g_variant_new_array(G_VARIANT_TYPE_OBJECT_PATH, nullptr, 0);
  if (name == "Locked") return g_variant_new_boolean(service->locked);
  if (name == "Attributes") {
    GVariantBuilder b;
    g_variant_builder_init(&b, G_VARIANT_TYPE("a{ss}"));
    // These three pairs are the same as those of the targeted entry in secret_store_test.cpp.
    g_variant_builder_add(&b, "{ss}", "service", "ir.tirsa.desktop.signin");
    g_variant_builder_add(&b, "{ss}", "username", "shared");
    g_variant_builder_add(&b, "{ss}", "target", "default");
    return g_variant_builder_end(&b);
  }
  if (name == "Label") return g_variant_new_string("shared record");
  // Serves Created and Modified, whose declared type t requires an unsigned 64-bit value.
  return g_variant_new_uint64(0);
}

// Nothing quits the loop, so after a good start the process runs until it is ended from outside. A
// failed step returns 2 before "ready" is printed, which the test sees as a wrong first line.
int run_slow_prompt_service() {
  SlowPromptService service;
  GError* error = nullptr;
  service.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (service.bus == nullptr) return 2;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, &error);
  if (node == nullptr) return 2;
  const GDBusInterfaceVTable vtable{on_call, on_property, nullptr, {}};
  const std::pair<const char*, int> objects[] = {
      {"/org/freedesktop/secrets", 0}, {kItemPath, 1}, {kPromptPath, 2}};
  for (const auto& [path, interface] : objects) {
    if (g_dbus_connection_register_object(service.bus, path, node->interfaces[interface], &vtable, &service,
                                          nullptr, &error) == 0)
      return 2;
  }
  // The name is taken only after the objects are registered, and "ready" comes last; a client that
  // finds the name thus finds the objects too.
  if (!signin_test::take_secret_service_name(service.bus)) return 2;
  say("ready\n");
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}

// The user spends longer at the unlock prompt than the operation may spend on
// bus calls: the operation waits for the prompt and then carries on.
TEST(SecretPrompt, TheTimeAtThePromptDoesNotCountTowardsTheLimit) {
  signin_test::ServiceProcess service(kServiceFlag);
  ASSERT_EQ(service.line(), "ready\n");
  const auto start = std::chrono::steady_clock::now();
  const std::optional<signin::StoreFailure> removed = signin::remove_secret(signin::secret_store_spec());
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(removed) << removed->text;
  // Shows that the delete reached the item, not just that the operation reported success.
  EXPECT_EQ(service.line(), "deleted\n");
  // The timer starts after `start` was taken, so a shorter time would mean that the prompt was not
  // waited for.
  EXPECT_GE(elapsed, kUserTime);
}

}  // namespace

int main(int argc, char** argv) {
  // Decided before GoogleTest sees the arguments, so the service process runs no tests.
  if (argc == 2 && std::strcmp(argv[1], kServiceFlag) == 0) return run_slow_prompt_service();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
