// Posting work to the GTK main thread from any thread.
#pragma once

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace shell {

// What call_on_main gives back: the function's result, or nothing when the loop
// ended before the function could run. For a function returning void: whether it ran.
template <class R>
struct MainResultOf {
  using type = std::optional<R>;
};
template <>
struct MainResultOf<void> {
  using type = bool;
};
template <class R>
using MainResult = typename MainResultOf<R>::type;

// The queue of functions waiting for the main thread. Shared by the application and
// every window handle, so a handle kept by a worker thread never dangles.
class MainQueue : public std::enable_shared_from_this<MainQueue> {
 public:
  // Make with std::make_shared on the main thread, before the loop runs.
  MainQueue();
  bool on_main_thread() const { return std::this_thread::get_id() == main_id_; }

  // Fire and forget; false once the loop has ended (fn is then dropped unrun).
  bool post(std::function<void()> fn);

  // Runs fn on the main thread and waits for its result; inline on the main thread.
  template <class F>
  auto call(F&& fn) -> MainResult<std::invoke_result_t<F&>>;

  // The loop has ended: later posts fail, queued functions are dropped unrun.
  void close();

 private:
  static int drain(void* self);  // GSourceFunc
  void run_queued();

  std::thread::id main_id_;
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  bool scheduled_ = false;
  bool closed_ = false;
};

template <class F>
auto MainQueue::call(F&& fn) -> MainResult<std::invoke_result_t<F&>> {
  using R = std::invoke_result_t<F&>;
  if (on_main_thread()) {
    if constexpr (std::is_void_v<R>) {
      fn();
      return true;
    } else {
      return std::optional<R>(fn());
    }
  }
  // A promise destroyed unset (the function dropped at close) breaks the future.
  auto promise = std::make_shared<std::promise<std::conditional_t<std::is_void_v<R>, bool, R>>>();
  auto future = promise->get_future();
  bool posted = post([promise, &fn] {
    if constexpr (std::is_void_v<R>) {
      fn();
      promise->set_value(true);
    } else {
      promise->set_value(fn());
    }
  });
  if (!posted) return {};
  try {
    if constexpr (std::is_void_v<R>) {
      return future.get();
    } else {
      return std::optional<R>(future.get());
    }
  } catch (const std::future_error&) {
    return {};
  }
}

}  // namespace shell
