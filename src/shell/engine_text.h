// Reading the engine's string values as UTF-8 without copying them again, and
// the start of a string without converting all of it.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include <webkit2/webkit2.h>

namespace shell::detail {

// A text of the engine, as UTF-8 in the engine's own buffer, viewed in place.
struct EngineText {
  std::unique_ptr<GBytes, decltype(&g_bytes_unref)> bytes{nullptr, g_bytes_unref};
  explicit operator bool() const { return bytes != nullptr; }
  std::string_view view() const;
};

// All of a string value.
EngineText engine_text(JSCValue* string);

// The first code units of string values (UTF-16 units, as JavaScript counts),
// taken from the string in place, so that the cost does not depend on the
// string's length. Main thread. Keeps a small function in the engine's context
// while in use, and lets it go after a few seconds without a call: a value kept
// would keep the context, and all the garbage in it, alive.
class StringStart {
 public:
  StringStart() = default;
  StringStart(const StringStart&) = delete;
  StringStart& operator=(const StringStart&) = delete;
  ~StringStart();

  EngineText take(JSCValue* string, std::size_t units);

 private:
  static gboolean drop_when_unused(gpointer self);
  void drop();

  JSCValue* slice_ = nullptr;
  guint timer_ = 0;
  gint64 last_use_ = 0;
};

}  // namespace shell::detail
