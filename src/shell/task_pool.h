// A pool of threads running queued tasks. Threads start on demand up to a bound and
// leave after a while without work. A task that throws is caught and logged; any
// Reply it owned rejects as it is destroyed.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace shell {

class TaskPool {
 public:
  TaskPool(std::string name, std::size_t max_threads, std::chrono::milliseconds idle_timeout);
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  // Stops taking tasks and drops the queued ones; running tasks finish on their own
  // threads, which are not waited for.
  ~TaskPool();

  // false once the pool is shut down (the task is destroyed unrun).
  bool submit(std::function<void()> task);

 private:
  struct State;
  static void work(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

}  // namespace shell
