/*
 * Registers a SecretService subtype that replaces libsecret's prompt methods, so that an
 * operation's deadline is told when a prompt starts and ends. The deadline travels as data
 * attached to the service object. With one attached, the prompt waits under the cancellable from
 * prompt_started instead of the caller's; without one, the caller's is used.
 */
#include "signin/prompting_service.h"

#include <gio/gio.h>

#include "signin/secret_connection.h"

namespace signin {
namespace {

constexpr const char* kDeadlineKey = "tirsa-operation-deadline";

struct PromptingService {
  SecretService parent;
};
struct PromptingServiceClass {
  SecretServiceClass parent_class;
};

OperationDeadline* deadline_of(SecretService* service) {
  return static_cast<OperationDeadline*>(g_object_get_data(G_OBJECT(service), kDeadlineKey));
}

// prompt_ended follows whether or not the prompt succeeded, so each prompt_started here is paired.
GVariant* prompt_sync(SecretService* self, SecretPrompt* prompt, GCancellable* cancellable,
                      const GVariantType* return_type, GError** error) {
  OperationDeadline* deadline = deadline_of(self);
  if (deadline == nullptr) return secret_prompt_perform_sync(prompt, nullptr, cancellable, return_type, error);
  GVariant* result = secret_prompt_perform_sync(prompt, nullptr, deadline->prompt_started(), return_type, error);
  deadline->prompt_ended();
  return result;
}

// Carries one asynchronous prompt from prompt_async to prompt_performed, which drops the task
// reference and deletes it.
struct PromptCall {
  GTask* task;
  OperationDeadline* deadline;
};

void prompt_performed(GObject* source, GAsyncResult* result, gpointer data) {
  auto* call = static_cast<PromptCall*>(data);
  GError* error = nullptr;
  GVariant* value = secret_prompt_perform_finish(SECRET_PROMPT(source), result, &error);
  // Comes before the task returns, because that may run the caller's callback, which should find
  // the prompt already ended.
  if (call->deadline != nullptr) call->deadline->prompt_ended();
  if (value != nullptr) {
    g_task_return_pointer(call->task, value, reinterpret_cast<GDestroyNotify>(g_variant_unref));
  } else {
    g_task_return_error(call->task, error);
  }
  g_object_unref(call->task);
  delete call;
}

void prompt_async(SecretService* self, SecretPrompt* prompt, const GVariantType* return_type,
                  GCancellable* cancellable, GAsyncReadyCallback callback, gpointer user_data) {
  auto* call = new PromptCall{g_task_new(self, cancellable, callback, user_data), deadline_of(self)};
  GCancellable* waits_with = call->deadline != nullptr ? call->deadline->prompt_started() : cancellable;
  secret_prompt_perform(prompt, nullptr, return_type, waits_with, prompt_performed, call);
}

GVariant* prompt_finish(SecretService*, GAsyncResult* result, GError** error) {
  return static_cast<GVariant*>(g_task_propagate_pointer(G_TASK(result), error));
}

// The async and finish methods must be replaced together: prompt_finish expects the GTask that
// prompt_async made.
void class_init(gpointer klass, gpointer) {
  auto* service_class = static_cast<SecretServiceClass*>(klass);
  service_class->prompt_sync = prompt_sync;
  service_class->prompt_async = prompt_async;
  service_class->prompt_finish = prompt_finish;
}

}  // namespace

// GLib refuses a second registration of the same type name, so the static keeps the first result.
GType prompting_service_type() {
  static const GType type = g_type_register_static_simple(
      SECRET_TYPE_SERVICE, "TirsaPromptingService", sizeof(PromptingServiceClass), class_init,
      sizeof(PromptingService), nullptr, static_cast<GTypeFlags>(0));
  return type;
}

// No destroy function is given, so the service does not own the deadline: it must outlive the
// prompts or be replaced by null first.
void set_prompt_deadline(SecretService* service, OperationDeadline* deadline) {
  g_object_set_data(G_OBJECT(service), kDeadlineKey, deadline);
}

}  // namespace signin
