// The webview application: toolkit start-up, the main loop, windows by label, the
// page bridge, events, task pools and shared state.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "shell/app_state.h"
#include "shell/context.h"
#include "shell/main_thread.h"
#include "shell/window.h"
#include "shell/window_settings.h"

namespace shell {

// The layer's own version, answered to plugin:app|shell_version.
inline constexpr std::string_view kShellVersion = "0.1.0";

struct InitError {
  std::string text;  // the toolkit's error text
};

class Application {
 public:
  // Initialises the toolkit (gtk_init_check). Call on the thread that will run the
  // loop, once per process.
  static std::variant<std::unique_ptr<Application>, InitError> create(ShellContext context,
                                                                     std::string page_bridge_key);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the main loop; the setup step runs once, from the loop, when it is ready.
  // Returns the exit code: 0 when the last window has closed, otherwise the code of
  // the exit request. A failed setup step writes "Failed to setup app: <text>" to
  // standard error, closes every window and returns 101.
  int run();

  // Any thread: ends the loop with this code.
  void request_exit(int code);
  // A request_exit that any thread may keep and call later, even after the
  // application is gone: false when the loop has already ended.
  std::function<bool(int)> exit_requester();

  // Any thread: post fn to the main thread; false once the loop has ended.
  bool run_on_main(std::function<void()> fn);
  // Any thread: run fn on the main thread and wait (inline on the main thread).
  // Gives std::optional<R> (bool for void), empty when the loop ended first.
  template <class F>
  auto call_on_main(F&& fn) {
    return main_->call(std::forward<F>(fn));
  }

  // Any thread. The error is a display text, e.g. "a window with label `x` already exists".
  std::variant<WindowRef, std::string> build_window(const WindowSettings& settings);
  std::optional<WindowRef> find_window(std::string_view label);

  // Any thread: delivers {event, payload} to every listener of the event in every page.
  void emit(std::string_view event, const nlohmann::json& payload);
  // The same, with the payload's keys in the order in which they were set.
  void emit_ordered(std::string_view event, const nlohmann::ordered_json& payload);

  template <class T>
  T& manage(std::shared_ptr<T> value) {
    return state_.manage<T>(std::move(value));
  }
  template <class T>
  T* state() {
    return state_.get<T>();
  }

  // Any thread; false once the application is shutting down.
  bool spawn(std::function<void()> task);          // worker pool (commands)
  bool spawn_blocking(std::function<void()> job);  // blocking pool (network, files, D-Bus)

  const AppIdentity& identity() const;

  struct Impl;

 private:
  explicit Application(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
  std::shared_ptr<MainQueue> main_;
  StateStore state_;
};

}  // namespace shell
