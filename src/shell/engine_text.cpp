/*
 * Reads engine strings as UTF-8 bytes, whole or only their start. For the start, a small
 * JavaScript function cuts the string inside the engine, so only the cut part is converted; a
 * timer releases that function when it is no longer used.
 */
#include "shell/engine_text.h"

namespace shell::detail {
namespace {

constexpr guint kUnusedSeconds = 3;

}  // namespace

std::string_view EngineText::view() const {
  gsize size = 0;
  const void* data = g_bytes_get_data(bytes.get(), &size);
  return {static_cast<const char*>(data), size};
}

EngineText engine_text(JSCValue* string) { return EngineText{{jsc_value_to_string_as_bytes(string), g_bytes_unref}}; }

StringStart::~StringStart() {
  // The timer holds a bare pointer to this object, so it must go first.
  if (timer_) g_source_remove(timer_);
  drop();
}

void StringStart::drop() {
  if (slice_) g_object_unref(slice_);
  slice_ = nullptr;
}

gboolean StringStart::drop_when_unused(gpointer data) {
  auto* self = static_cast<StringStart*>(data);
  // The timer is not restarted by each use. With a use at second 2, the check at 3 keeps the
  // function and the one at 6 drops it.
  if (g_get_monotonic_time() - self->last_use_ < gint64(kUnusedSeconds) * G_USEC_PER_SEC) return G_SOURCE_CONTINUE;
  self->timer_ = 0;
  self->drop();
  return G_SOURCE_REMOVE;
}

EngineText StringStart::take(JSCValue* string, std::size_t units) {
  JSCContext* context = jsc_value_get_context(string);
  // A function belongs to the context it was made in.
  if (slice_ && jsc_value_get_context(slice_) != context) drop();
  if (!slice_) slice_ = jsc_context_evaluate(context, "(function (s, n) { return s.substring(0, n); })", -1);
  last_use_ = g_get_monotonic_time();
  if (!timer_) timer_ = g_timeout_add_seconds(kUnusedSeconds, drop_when_unused, this);
  JSCValue* start = jsc_value_function_call(slice_, JSC_TYPE_VALUE, string, G_TYPE_UINT, static_cast<guint>(units),
                                            G_TYPE_NONE);
  EngineText text;
  if (start && jsc_value_is_string(start)) text = engine_text(start);
  if (start) g_object_unref(start);
  return text;
}

}  // namespace shell::detail
